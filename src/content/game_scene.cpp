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

void BuildGameScene(Scene& scene) {
  BuildCamera(scene);
  Canvas(scene);
  BuildBoard(scene);
  BuildBattle(scene);
  BuildRewards(scene);
  BuildSettings(scene);
}

}  // namespace mf::content
