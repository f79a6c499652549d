#pragma once
// TrailHistory: the recent path of every trail, since the scene model only says how a trail
// looks. Each drawn frame adds the trail's head; points older than the trail's `time` (game
// seconds) fall off. A trail starts afresh when it is cleared, when its object is shown again
// (taken back out of the pool) or when its head jumps.
#include <unordered_map>
#include <vector>

#include "platform/math.hpp"
#include "platform/ref.hpp"
#include "platform/sprite_renderer.hpp"

namespace mf::frontend {

class TrailHistory {
 public:
  struct Point {
    Vector2 position;  ///< world units
    double time;       ///< game seconds
  };

  /// A head that moves farther than this in one drawn frame has jumped (world units).
  static constexpr float kJump = 3.0f;

  /// Adds the head of `trail` at game time `now`; returns the points, oldest first, the head
  /// last. Valid until the next call.
  const std::vector<Point>& Track(TrailRenderer& trail, double now);
  /// Forgets trails that were not tracked since the last Sweep.
  void Sweep();
  std::size_t size() const { return states_.size(); }

 private:
  struct State {
    Ref<TrailRenderer> trail;
    unsigned clearCount = 0;
    unsigned activation = 0;
    bool seen = false;
    std::vector<Point> points;
  };
  std::unordered_map<const TrailRenderer*, State> states_;
};

}  // namespace mf::frontend
