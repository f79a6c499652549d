#pragma once
// RunStats: what a bot run achieved, counted from what a player can see: the save (coins,
// level, the last cleared wave, the board's slots, as the store file shows them) and the
// battle's end screen. The summary prints it as text or as one JSON object; everything in it
// but the speed figure depends only on the seed and the store the run began from.
#include <cstdint>
#include <string>
#include <vector>

namespace mf::bot {

struct RunStats {
  double gameMinutes = 0;  ///< the game time the run lasted (less than asked when interrupted)
  std::uint32_t seed = 0;
  int wavesCleared = 0;          ///< each time the save's last cleared wave moved on
  int bossWavesWon = 0;          ///< cleared waves whose number is a multiple of 10
  int lastClearedWave = 0;       ///< the save's "CurrentWave" at the end
  int deaths = 0;                ///< end screens seen
  int restarts = 0;              ///< battles begun again through the restart control
  std::int64_t coinsEarned = 0;  ///< sum of the rises of the save's coin balance
  std::int64_t coinsSpent = 0;   ///< sum of its falls
  int coins = 0;                 ///< the balance at the end
  int level = 1;                 ///< the player level at the end
  int highestTurretLevel = 0;    ///< the best turret seen on the board, counted from 1 as shown
  int errorsLogged = 0;          ///< error lines the game wrote during the run
  int closeCalls = 0;            ///< the keep below a quarter of its health, and held
  int longestDeathRun = 0;       ///< the most falls in a row on one wave
  /// The longest stretch in which the board offered neither a merge nor a purchase.
  double longestFrozenMinutes = 0;
  /// The largest balance, turret price, level-up prize and full keep health seen: how close
  /// the run came to the 32-bit ceiling.
  int highestCoins = 0, highestPrice = 0, highestPrize = 0, highestHealth = 0;
  std::vector<int> deathWaves;           ///< the wave of each fall
  std::vector<int> closeCallWaves;       ///< the wave of each close call
  std::vector<double> closeCallMinutes;  ///< the game minute each close call began
  bool interrupted = false;              ///< stopped before its minutes were played (a signal)
  /// Game seconds simulated per second of wall time (the one figure that varies run to run).
  double gameSecondsPerWallSecond = 0;

  /// Several lines for a person, ending with a line break.
  std::string SummaryText() const;
  /// One JSON object on one line, without a line break.
  std::string SummaryJson() const;
};

}  // namespace mf::bot
