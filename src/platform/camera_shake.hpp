#pragma once
// The camera shake, shared by every shake routine. One frame of it (ShakeStep): the camera's node
// moves toward its current goal by the fraction intensity × frame time (clamped to 0..1). A goal
// equal to the zero vector means "draw a new one": a point within `amount` of `centre` (on x and y,
// at the centre's z). Once the node is within 0.02 of the goal, the goal is cleared so the next
// frame draws another. A whole shake (ShakeCamera) is a routine of such frames.
#include "platform/math.hpp"
#include "platform/random.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"
#include "platform/transform.hpp"

namespace mf {

/// Where a camera rests between shakes. One owner's shakes overlap freely: the first to begin
/// notes where the camera stands, and the last to end puts it back there exactly, so a shake
/// that began while another was moving the camera does not leave it off its rest.
class ShakeRest {
 public:
  void Begin(const Transform& node) {
    if (running_++ == 0) rest_ = node.position();
  }
  /// Ends one shake; `node` is null when the camera went away meanwhile.
  void End(Transform* node) {
    if (running_ > 0 && --running_ == 0 && node) node->SetPosition(rest_);
  }
  int running() const { return running_; }

 private:
  int running_ = 0;
  Vector3 rest_;
};

inline void ShakeStep(Transform& node, Vector3& goal, Vector3 centre, float amount, float intensity,
                      float deltaTime, Random& random) {
  if (goal.sqrMagnitude() < 1e-10f) {
    const Vector2 r = random.insideUnitCircle();
    goal = {centre.x + r.x * amount, centre.y + r.y * amount, centre.z};
  }
  const Vector3 moved = MoveByFraction(node.position(), goal, StepFraction(intensity, deltaTime));
  node.SetPosition(moved);
  if (Vector3::Distance(moved, goal) < 0.02f) goal = Vector3::zero();
}

class Component;
class GameObject;

/// Shakes `camera` for `duration` seconds of game time, one ShakeStep a frame around its rest
/// at (0, 0, −10), then puts it back through `rest`; ends early, quietly, when the camera goes.
/// For a routine of `owner`, which holds `camera` and `rest`.
Routine ShakeCamera(const Component& owner, const Ref<GameObject>& camera, ShakeRest& rest,
                    float duration, float amount, float intensity);

}  // namespace mf
