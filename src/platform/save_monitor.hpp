#pragma once
// SaveMonitor: keeps the player told where the save stands, and keeps trying a failed one.
//
// Every Save of the store reports here (Prefs::onSave), whoever called it. A failed save logs
// an error line, and the running scene's toast says "Could not save the game: <why>" (why in a
// few words, Prefs::saveProblem); the writes stay pending. While they do, the save is tried
// again every kRetrySeconds of real time (and by the game's own next save); the toast repeats
// at most that often. The first save that goes through after a failure shows "The game is
// saved again." No toast shows while no scene runs (the final save at quit): the caller of
// Engine::Shutdown reads Prefs::pendingCount() for that.
#include <string>

#include "platform/catalogue.hpp"

namespace mf {

class Engine;

class SaveMonitor {
 public:
  static constexpr double kRetrySeconds = 5.0;
  static constexpr const char* kFailedPrefix = TrMark("Could not save the game: ");
  static constexpr const char* kRecovered = TrMark("The game is saved again.");

  explicit SaveMonitor(Engine& engine) : engine_(&engine) {}

  /// The outcome of one Save that had writes to commit.
  void Saw(bool saved);
  /// End of each frame: a failed save whose retry time has come is tried again.
  void RetryIfDue();
  /// True from a failed save until one goes through.
  bool failing() const { return failing_; }

 private:
  void Tell(const std::string& text);

  Engine* engine_;
  bool failing_ = false;
  double lastTry_ = 0;     // real time of the last failed save
  double lastToast_ = -1;  // real time of the last failure toast; −1: none yet
};

}  // namespace mf
