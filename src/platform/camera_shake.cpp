#include "platform/camera_shake.hpp"

#include "platform/component.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"

namespace mf {

Routine ShakeCamera(const Component& owner, const Ref<GameObject>& camera, ShakeRest& rest,
                    float duration, float amount, float intensity) {
  if (!camera) co_return;
  Engine& engine = owner.engine();
  float left = duration;
  rest.Begin(camera->transform());
  Vector3 goal = Vector3::zero();
  for (;;) {
    if (!camera) {  // the camera went with its scene
      rest.End(nullptr);
      co_return;
    }
    Transform& node = camera->transform();
    if (left <= 0) {
      rest.End(&node);
      co_return;
    }
    // The goals lie around (0, 0, −10), the camera's resting place, not around where it is.
    const float dt = engine.time.deltaTime;
    ShakeStep(node, goal, {0, 0, -10}, amount, intensity, dt, engine.random);
    left -= dt;
    co_await NextFrame();
  }
}

}  // namespace mf
