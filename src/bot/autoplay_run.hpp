#pragma once
// AutoplayRun: the headless whole-game run. The bot plays from whatever the engine holds (the
// store of the data folder, the scene loaded first) for a number of game minutes, as fast as
// the machine allows: frames of 1/60 s of real time are ticked back to back, never slept.
// Once per game minute a progress line goes to `progress`; the result is the run's RunStats.
//
// The game's own log lines are not echoed during the run (thousands of them would slow it
// down and drown the progress); error lines are passed on to `progress` and counted.
#include <cstdint>
#include <functional>
#include <iosfwd>

#include "bot/autoplayer.hpp"
#include "bot/run_stats.hpp"

namespace mf {
class Engine;
}

namespace mf::bot {

struct RunOptions {
  /// Game minutes to play (scaled game time: a speed-up makes them pass in fewer frames).
  double minutes = 30;
  std::uint32_t seed = 1;
  /// Where the progress lines go; nullptr for none.
  std::ostream* progress = nullptr;
  /// Asked once a frame; true ends the run early (an interrupt): its RunStats then say
  /// `interrupted` and count the game minutes actually played.
  std::function<bool()> interrupted;
  /// The bot's pace and habits.
  BotSettings bot;
};

class AutoplayRun {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  AutoplayRun(Engine& engine, RunOptions options);
  /// Plays until the game minutes are over, the game quits, or `interrupted` says so.
  RunStats Run();

  /// The bot of this run (its tally, its last action).
  const Autoplayer& bot() const { return bot_; }

 private:
  void Progress(double gameSeconds);
  void DrainLog();

  Engine* engine_;
  RunOptions options_;
  Autoplayer bot_;
  int errors_ = 0;
};

}  // namespace mf::bot
