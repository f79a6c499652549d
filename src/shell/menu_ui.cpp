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
  obj.transform().localScale = {1, 1, 1};
}

void MenuUI::Play() {
  if (gameLauncher) {
    gameLauncher->StartGame();
    return;
  }
  std::string error = engine().scenes().LoadScene("Game");
  if (!error.empty()) engine().log.Error("MenuUI: " + error);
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
  if (!cam || Comfort::ReducedMotion(engine())) co_return;
  float timeLeft = dur;
  camRest_.Begin(cam->transform());
  Vector3 target = Vector3::zero();
  while (timeLeft > 0) {
    const float dt = engine().time.deltaTime;
    ShakeStep(cam->transform(), target, {0, 0, -10}, amount, intensity, dt, engine().random);
    timeLeft -= dt;
    co_await NextFrame();
    if (!cam) {  // the camera went with its scene
      camRest_.End(nullptr);
      co_return;
    }
  }
  camRest_.End(&cam->transform());
}

}  // namespace mf
