/*
 * Waits in a routine, then switches to the menu scene; a failed load is logged and not tried
 * again.
 */
#include "shell/loading_manager.hpp"

#include <string>

#include "platform/engine.hpp"

namespace mf {

void LoadingManager::Start() {
  StartRoutine(LoadMenuAfterWait());
}

Routine LoadingManager::LoadMenuAfterWait() {
  co_await Seconds(kWaitSeconds);
  std::string error = engine().scenes().LoadScene("Menu");
  if (!error.empty()) engine().log.Error("LoadingManager: " + error);
}

}  // namespace mf
