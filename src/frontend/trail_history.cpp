#include "frontend/trail_history.hpp"

#include <algorithm>

#include "platform/game_object.hpp"

namespace mf::frontend {

const std::vector<TrailHistory::Point>& TrailHistory::Track(TrailRenderer& trail, double now) {
  State& s = states_[&trail];
  const Vector2 head = trail.transform().position().xy();
  const unsigned activation = trail.gameObject().activation();
  // A state left by a removed trail at the same address, a Clear(), a new life from the pool
  // or a jump all start the trail again.
  if (s.trail.get() != &trail || s.clearCount != trail.clearCount || s.activation != activation ||
      (!s.points.empty() && (s.points.back().position - head).sqrMagnitude() > kJump * kJump) ||
      (!s.points.empty() && s.points.back().time > now)) {
    s.trail = Ref<TrailRenderer>(&trail);
    s.clearCount = trail.clearCount;
    s.activation = activation;
    s.points.clear();
  }
  s.seen = true;
  // A head that has not moved renews its point instead of piling up new ones, so a trail that
  // stands still shrinks away as its older points age.
  if (!s.points.empty() && (s.points.back().position - head).sqrMagnitude() < 2.5e-5f) {
    s.points.back() = {head, now};
  } else {
    s.points.push_back({head, now});
  }
  const double keep = std::max(0.0f, trail.time);
  auto firstKept = std::find_if(s.points.begin(), s.points.end(),
                                [&](const Point& p) { return now - p.time <= keep; });
  // One point past the end stays, so the tail reaches the trail's full length.
  if (firstKept != s.points.begin()) --firstKept;
  s.points.erase(s.points.begin(), firstKept);
  return s.points;
}

void TrailHistory::Sweep() {
  for (auto it = states_.begin(); it != states_.end();) {
    if (!it->second.seen) {
      it = states_.erase(it);
    } else {
      it->second.seen = false;
      ++it;
    }
  }
}

}  // namespace mf::frontend
