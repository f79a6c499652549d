#include "rewards/speed_up.hpp"

#include "platform/engine.hpp"

namespace mf {

Routine SpeedUpFor(Engine& engine, float newTimeScale, float duration) {
  engine.time.timeScale = newTimeScale;
  co_await RealSeconds(duration);
  engine.time.timeScale = 1;
}

std::string SpeedUpNews() {
  return "Double speed for " + std::to_string(static_cast<int>(kSpeedUpSeconds)) + " s!";
}

}  // namespace mf
