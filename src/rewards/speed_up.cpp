/*
 * Changes the engine's time scale for a limited time and words its announcement.
 */
#include "rewards/speed_up.hpp"

#include "platform/catalogue.hpp"
#include "platform/engine.hpp"

namespace mf {

Routine SpeedUpFor(Engine& engine, float newTimeScale, float duration) {
  engine.time.timeScale = newTimeScale;
  co_await RealSeconds(duration);
  engine.time.timeScale = 1;
}

std::string SpeedUpNews() {
  // The cast makes the text read "10", without decimals.
  return Format(Tr("Double speed for {0} s!"), static_cast<int>(kSpeedUpSeconds));
}

}  // namespace mf
