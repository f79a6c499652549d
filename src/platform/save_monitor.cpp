#include "platform/save_monitor.hpp"

#include "platform/catalogue.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "platform/toast.hpp"

namespace mf {

void SaveMonitor::Saw(bool saved) {
  const double now = engine_->time.realtimeSinceStartup;
  if (saved) {
    if (failing_) {
      engine_->log.Info("the game is saved again");
      Tell(Tr(kRecovered));
    }
    failing_ = false;
    return;
  }
  Prefs& prefs = engine_->prefs();
  failing_ = true;
  lastTry_ = now;
  // A failing disk fails every save of a frame: say so once per retry period, not each time.
  if (lastToast_ < 0 || now - lastToast_ >= kRetrySeconds) {
    lastToast_ = now;
    engine_->log.Error("the game could not be saved: " + prefs.lastError());
    Tell(Tr(kFailedPrefix) + prefs.saveProblem());
  }
}

void SaveMonitor::RetryIfDue() {
  if (!failing_) return;
  Prefs& prefs = engine_->prefs();
  if (prefs.pendingCount() == 0) {
    failing_ = false;
    return;
  }
  if (engine_->time.realtimeSinceStartup - lastTry_ < kRetrySeconds) return;
  prefs.Save();  // reports back through Saw
}

void SaveMonitor::Tell(const std::string& text) {
  // While a scene is unloaded (active() is none by then) nobody could read a toast.
  if (Scene* scene = engine_->activeScene()) Toast::Show(*scene, text);
}

}  // namespace mf
