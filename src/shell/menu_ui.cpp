/*
 * Handles the menu's hover effects and its play and quit commands. Hovering and Shake both go
 * through ShakeCam, so the reduced-motion setting is applied in one place.
 */
#include "shell/menu_ui.hpp"

#include <algorithm>

#include "platform/camera_shake.hpp"
#include "platform/engine.hpp"
#include "platform/scene_manager.hpp"
#include "shell/comfort.hpp"

namespace mf {

void MenuUI::HoverEnter(GameObject& obj) {
  obj.transform().localScale = {1.1f, 1.1f, 1};
  StartRoutine(ShakeCam(0.15f, 0.05f, 30));
}

void MenuUI::HoverExit(GameObject& obj) {
  // The scale is set, not restored, so controls are expected to rest at 1.
  obj.transform().localScale = {1, 1, 1};
}

void MenuUI::Play() {
  if (gameLauncher) {
    // Here the launcher's own settings pick the scene and whether a loading panel appears.
    gameLauncher->StartGame();
    return;
  }
  std::string error = engine().scenes().LoadScene("Game");
  if (!error.empty()) engine().log.Error("MenuUI: " + error);
}

void MenuUI::Start() {
  if (!engine().canQuit && quitButton) quitButton->SetActive(false);
}

void MenuUI::Quit() {
  if (gameLauncher) {
    gameLauncher->QuitGame();
  } else {
    engine().Quit();
  }
}

void MenuUI::Shake(float duration, float amount, float intensity) {
  StartRoutine(ShakeCam(duration, amount, intensity));
}

Routine MenuUI::ShakeCam(float dur, float amount, float intensity) {
  // With less motion asked for, a shake of no length: the camera stays at its rest.
  const float length = Comfort::ReducedMotion(engine()) ? 0.0f : dur;
  // Overlapping shakes share camRest_, which lets them agree on one rest position.
  return ShakeCamera(*this, cam, camRest_, length, amount, intensity);
}

}  // namespace mf
