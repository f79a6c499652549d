#include "battle/flying_coins.hpp"

#include <algorithm>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/rect_transform.hpp"
#include "platform/scene.hpp"

namespace mf {

namespace {
constexpr float kLandingScale = 0.85f;
}  // namespace

void FlyingCoins::Throw(Vector3 from) {
  if (!coinPrefab || !target) return;
  const Camera* camera = scene().mainCamera();
  const Vector2 start = camera ? camera->WorldToScreenPoint(from).xy() : from.xy();
  GameObject& coin =
      scene().Instantiate(*coinPrefab, Vector3{start.x, start.y, 0}, 0, canvas.get());
  // Up first, a little to one side, then down into the label.
  const Vector2 lift{looks_.Range(-60.0f, 60.0f), -looks_.Range(90.0f, 150.0f)};
  StartRoutine(Fly(&coin, start, lift));
}

Routine FlyingCoins::Fly(Ref<GameObject> coin, Vector2 from, Vector2 lift) {
  for (float t = 0;; t += engine().time.unscaledDeltaTime) {
    if (!coin || !target) break;
    const RectTransform* aim = target->GetComponent<RectTransform>();
    const Vector2 to = aim ? aim->center() : target->transform().position().xy();
    // A quadratic curve through a point above the start: it leaves upward and lands steeply,
    // and shows one frame on the label itself.
    const float k = std::min(1.0f, t / flightSeconds), u = 1 - k;
    const Vector2 bend = from + lift;
    const Vector2 at = from * (u * u) + bend * (2 * u * k) + to * (k * k);
    coin->transform().SetPosition({at.x, at.y, 0});
    const float s = 1 + (kLandingScale - 1) * k;
    coin->transform().localScale = {s, s, 1};
    co_await NextFrame();
    if (k >= 1) break;
  }
  if (coin) scene().Destroy(*coin);
}

}  // namespace mf
