#pragma once
// KeepWatch: the bot's diary of danger, kept from what a player sees: the shield panel's
// "cur/max" health, the end screen and the save's last cleared wave. It tells how often the
// keep fell, how often it came close (below a quarter of its health) and held, the longest run
// of falls on one wave, and the longest stretch in which the board offered no move (no merge
// and no purchase). Times are game minutes since the watch began; waves are the wave played.
#include <vector>

namespace mf::bot {

class KeepWatch {
 public:
  /// Below this fraction of its full health the keep is in a close call.
  static constexpr float kCloseCall = 0.25f;

  /// The keep's health fraction at `minute` while wave `wave` is played. A dip below
  /// kCloseCall that ends without a fall (the health climbs back, or the wave is cleared) is
  /// one close call.
  void Health(float fraction, int wave, double minute);
  /// The save's last cleared wave moved on.
  void Cleared();
  /// The end screen came up while wave `wave` was played.
  void Fell(int wave);
  /// Whether the board offered a move (a merge or a purchase) at `minute`.
  void Board(bool moveOffered, double minute);

  int closeCalls() const { return static_cast<int>(closeCallWaves_.size()); }
  const std::vector<int>& closeCallWaves() const { return closeCallWaves_; }
  const std::vector<double>& closeCallMinutes() const { return closeCallMinutes_; }
  const std::vector<int>& deathWaves() const { return deathWaves_; }
  /// The most falls in a row on one wave (a clear between two falls ends a run).
  int longestDeathRun() const { return longestRun_; }
  /// The longest stretch, in game minutes, in which the board offered no move.
  double longestFrozenMinutes() const { return longestFrozen_; }

 private:
  void CloseCall();

  bool low_ = false;
  int lowWave_ = 0;
  double lowMinute_ = 0;
  std::vector<int> closeCallWaves_;
  std::vector<double> closeCallMinutes_;
  std::vector<int> deathWaves_;
  int runWave_ = -1, run_ = 0, longestRun_ = 0;
  bool frozen_ = false;
  double frozenSince_ = 0, longestFrozen_ = 0;
};

}  // namespace mf::bot
