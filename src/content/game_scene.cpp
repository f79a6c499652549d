#include "content/layout.hpp"
#include "content/scene_parts.hpp"
#include "content/ui_kit.hpp"
#include "platform/camera.hpp"
#include "platform/rect_transform.hpp"
#include "platform/scene.hpp"
#include "platform/text.hpp"
#include "platform/toast.hpp"

namespace mf::content {

void BuildCamera(Scene& scene) {
  GameObject& cam = scene.CreateObject("Main Camera");
  cam.tag = ObjectTag::kMainCamera;
  cam.transform().localPosition = kCameraPosition;
  Camera& camera = cam.AddComponent<Camera>();
  camera.orthographicSize = kCameraHalfHeight;
  camera.aspect = kCameraAspect;
}

namespace {
// The scene's toast, made here so that it stands where it covers no control (Toast::Of would
// make one at the bottom centre, over the board).
void BuildToast(Scene& scene) {
  GameObject& o = scene.CreateObject("Toast");
  o.transform().localPosition = {kToastAt.x, kToastAt.y, 0};
  o.AddComponent<RectTransform>(kToastSize);
  o.AddComponent<Text>("", kToastFontSize);
  o.AddComponent<Toast>();
}

}  // namespace

void BuildGameScene(Scene& scene) {
  BuildCamera(scene);
  // The battle's hits shake the camera; the board below must hold still under the player's
  // finger, and its edges must not show.
  if (Camera* camera = scene.mainCamera()) {
    camera->steadyArea = kSteadyBoardArea;
    camera->restPosition = kCameraPosition;
  }
  Canvas(scene);
  BuildBoard(scene);
  BuildBattle(scene);
  BuildRewards(scene);
  BuildToast(scene);
  // Last: it sizes every text of the scene for the large-text setting.
  BuildSettings(scene);
}

}  // namespace mf::content
