#include "content/layout.hpp"
#include "content/scene_parts.hpp"
#include "content/ui_kit.hpp"
#include "platform/camera.hpp"
#include "platform/scene.hpp"

namespace mf::content {

void BuildCamera(Scene& scene) {
  GameObject& cam = scene.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().localPosition = kCameraPosition;
  Camera& camera = cam.AddComponent<Camera>();
  camera.orthographicSize = kCameraHalfHeight;
  camera.aspect = kCameraAspect;
}

namespace {
// The screens that end a game show at once, over any dialog: a level-up or a wave's result
// left open must not hold the end back (the battle is over, and restart reloads the scene).
void EndScreensGoFirst(Scene& scene) {
  for (const auto& o : scene.objects()) {  // hidden ones too: both start hidden
    if (o->name != "EndGameScreen" && o->name != "WinScreen") continue;
    if (Dialog* dialog = o->GetComponent<Dialog>()) dialog->urgent = true;
  }
}
}  // namespace

void BuildGameScene(Scene& scene) {
  BuildCamera(scene);
  Canvas(scene);
  BuildBoard(scene);
  BuildBattle(scene);
  BuildRewards(scene);
  BuildSettings(scene);
  EndScreensGoFirst(scene);
}

}  // namespace mf::content
