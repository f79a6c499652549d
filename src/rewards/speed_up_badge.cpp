#include "rewards/speed_up_badge.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/catalogue.hpp"
#include "platform/engine.hpp"

namespace mf {

std::string SpeedUpBadge::Caption(float scale, double secondsLeft) {
  char factor[16];
  if (std::fabs(scale - std::round(scale)) < 0.05f) {
    std::snprintf(factor, sizeof factor, "%d", static_cast<int>(std::round(scale)));
  } else {
    std::snprintf(factor, sizeof factor, "%.1f", scale);
  }
  // The scale goes back in the routine stage of the frame its time is up, after this frame
  // step: until then the speed-up is in its last second, not at 0.
  const long long whole = std::max(1LL, static_cast<long long>(std::ceil(secondsLeft - 1e-6)));
  return Format(Tr("\u00D7{0} {1}s"), std::string(factor), whole);
}

void SpeedUpBadge::Update() {
  const Time& time = engine().time;
  const bool fast = time.timeScale > 1;
  if (fast && !running_) since_ = time.realtimeSinceStartup;
  running_ = fast;
  if (badge && badge->activeSelf() != fast) badge->SetActive(fast);
  if (fast && label) {
    label->text = Caption(time.timeScale, duration - (time.realtimeSinceStartup - since_));
  }
}

}  // namespace mf
