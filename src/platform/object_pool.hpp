#pragma once
// ObjectPool: reuses copies of templates instead of making and destroying them.
//
// Spawn takes an inactive copy released to the pool earlier (it keeps every field from its last
// life and does not run its start step again), else instantiates a new one. Despawn deactivates an
// object and keeps it for reuse; an object the pool did not make is destroyed instead. Objects
// destroyed behind the pool's back are skipped and forgotten. The pool belongs to its scene.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/math.hpp"
#include "platform/ref.hpp"
#include "platform/timed_list.hpp"

namespace mf {

class Scene;
class GameObject;
class Template;

class ObjectPool {
 public:
  explicit ObjectPool(Scene& scene) : scene_(&scene) {}

  /// A copy of `t` at `position` with rotation `rotation` (degrees about z), active, a root.
  GameObject& Spawn(const Template& t, Vector3 position, float rotation = 0);
  /// Releases `object` to the pool now, or at the end of the first frame `delaySeconds` of game
  /// time later. A delayed release belongs to the object's current life: if it was released
  /// and taken out again meanwhile, the old delayed release is dropped.
  void Despawn(GameObject& object, double delaySeconds = 0);

  /// Objects this pool has made for `t` (live ones), and how many of them are waiting.
  std::size_t madeCount(const Template& t) const;
  std::size_t freeCount(const Template& t) const;
  /// Objects made over the pool's life, all templates together (tests, benchmarks).
  std::size_t totalMade() const { return totalMade_; }

  /// Runs the delayed releases to the pool that are due (removal stage).
  void RunDue(double gameTime);

 private:
  struct PerTemplate {
    std::vector<Ref<GameObject>> free;
    std::size_t made = 0;
  };
  struct Delayed {
    Ref<GameObject> object;
    double due;
    unsigned life;
  };
  Scene* scene_;
  std::unordered_map<const Template*, PerTemplate> byTemplate_;
  TimedList<Delayed> delayed_;
  std::vector<Delayed> due_;  // RunDue's scratch, kept so its capacity is reused
  std::size_t totalMade_ = 0;
};

}  // namespace mf
