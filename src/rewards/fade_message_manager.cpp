#include "rewards/fade_message_manager.hpp"

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "platform/text.hpp"

namespace mf {

void FadeMessageManager::Awake() {
  Instance = this;
}

void FadeMessageManager::ShowMessage(std::string Message, Vector3 Pos) {
  const Camera* camera = scene().mainCamera();
  const Vector3 screen = camera ? camera->WorldToScreenPoint(Pos) : Pos;
  StartRoutine(Show(std::move(Message), screen));
}

Routine FadeMessageManager::Show(std::string Message, Vector3 Pos) {
  if (!MessagePrefab) co_return;
  GameObject& copy =
      scene().Instantiate(*MessagePrefab, Vector3{Pos.x, Pos.y, 0}, 0, UICanvas.get());
  if (auto* label = copy.GetComponentInChildren<Text>(true)) label->text = std::move(Message);
  Ref<GameObject> made = copy;
  co_await Seconds(kLifeSeconds);
  if (made) scene().Destroy(*made);
}

}  // namespace mf
