#pragma once
// SaveWatch: keeps the run's tally from the save, as a player could by opening the store file
// between frames: coins earned and spent (the rises and falls of the balance), waves cleared
// (each time the last cleared wave moves on), the player level and the best turret on the board.
// It only reads the store.
#include <array>
#include <cstdint>
#include <string>

namespace mf {
class Prefs;
}

namespace mf::bot {

class SaveWatch {
 public:
  explicit SaveWatch(const Prefs& prefs);

  /// Reads the save once, if anything was written to it since the last reading; call once a
  /// frame. The board's slots are read every kSlotEvery calls (a turret level lasts far longer
  /// than that), on the same rule.
  void Observe();
  /// The balance a player sees before the game has ever stored one (a fresh save): the first
  /// stored balance is counted from it. Ignored once the save holds a balance.
  void SetUnstoredBalance(int balance);

  static constexpr int kSlotEvery = 30;

  /// The store keys it reads, spelt here because the bot sees none of the game's headers (a
  /// test holds them to the game's own).
  static inline const std::string kCoinsKey = "Coins";
  static inline const std::string kWaveKey = "CurrentWave";
  static inline const std::string kLevelKey = "Level";
  static inline const std::string kPriceKey = "Cost";
  static inline const std::string kPrizeKey = "initialPrize";
  static inline const std::array<std::string, 10> kSlotKeys = {
      "Slot_0", "Slot_1", "Slot_2", "Slot_3", "Slot_4",
      "Slot_5", "Slot_6", "Slot_7", "Slot_8", "Slot_9"};

  int wavesCleared() const { return wavesCleared_; }
  int bossWavesWon() const { return bossWavesWon_; }
  int lastClearedWave() const { return lastWave_; }
  std::int64_t coinsEarned() const { return earned_; }
  std::int64_t coinsSpent() const { return spent_; }
  int coins() const { return coins_; }
  int level() const;
  /// The best turret ever seen on the board, counted from 1 as its badge shows it; 0 for none.
  int highestTurretLevel() const { return highest_; }
  /// The best turret on the board at the last slot reading.
  int bestTurretNow() const { return bestNow_; }
  /// The largest balance, turret price ("Cost") and level-up prize ("initialPrize") the save
  /// ever held: how close the run came to the numbers' 32-bit ceiling.
  int highestCoins() const { return highestCoins_; }
  int highestPrice() const { return highestPrice_; }
  int highestPrize() const { return highestPrize_; }

 private:
  void ReadBalanceAndWave();
  void ReadSlots();

  const Prefs* prefs_;
  bool coinsKnown_ = false;
  int coins_ = 0;
  int unstoredBalance_ = -1;
  int lastWave_ = 0;
  int wavesCleared_ = 0, bossWavesWon_ = 0;
  std::int64_t earned_ = 0, spent_ = 0;
  int highest_ = 0, bestNow_ = 0;
  int highestCoins_ = 0, highestPrice_ = 0, highestPrize_ = 0;
  int calls_ = 0;
  // The store's revision at the last reading of the coins and wave, and of the slots.
  std::uint64_t seen_ = 0, slotsSeen_ = 0;
};

}  // namespace mf::bot
