#include "bot/save_watch.hpp"

#include <algorithm>

#include "platform/prefs.hpp"

namespace mf::bot {

SaveWatch::SaveWatch(const Prefs& prefs) : prefs_(&prefs) {
  lastWave_ = prefs.GetInt(kWaveKey, 0);
  if (prefs.HasKey(kCoinsKey)) {
    coinsKnown_ = true;
    coins_ = prefs.GetInt(kCoinsKey, 0);
  }
  ReadSlots();
  ReadBalanceAndWave();
  seen_ = slotsSeen_ = prefs.revision();
}

void SaveWatch::SetUnstoredBalance(int balance) {
  if (!coinsKnown_) unstoredBalance_ = balance;
}

void SaveWatch::Observe() {
  // A reading of a store that nothing was written to since the last one would come out the
  // same: each is skipped then. The slots keep their schedule, read on the same calls as ever.
  const std::uint64_t revision = prefs_->revision();
  if (revision != seen_) {
    seen_ = revision;
    ReadBalanceAndWave();
  }
  if (++calls_ >= kSlotEvery) {
    calls_ = 0;
    if (revision != slotsSeen_) {
      slotsSeen_ = revision;
      ReadSlots();
    }
  }
}

void SaveWatch::ReadBalanceAndWave() {
  if (coinsKnown_) {
    const int now = prefs_->GetInt(kCoinsKey, coins_);
    if (now > coins_) earned_ += static_cast<std::int64_t>(now) - coins_;
    if (now < coins_) spent_ += static_cast<std::int64_t>(coins_) - now;
    coins_ = now;
  } else if (prefs_->HasKey(kCoinsKey)) {
    // The first stored balance: count its change from what the player saw before it.
    coinsKnown_ = true;
    const int now = prefs_->GetInt(kCoinsKey, 0);
    if (unstoredBalance_ >= 0) {
      if (now > unstoredBalance_) earned_ += static_cast<std::int64_t>(now) - unstoredBalance_;
      if (now < unstoredBalance_) spent_ += static_cast<std::int64_t>(unstoredBalance_) - now;
    }
    coins_ = now;
  }

  highestCoins_ = std::max(highestCoins_, coins_);
  highestPrice_ = std::max(highestPrice_, prefs_->GetInt(kPriceKey, 0));
  highestPrize_ = std::max(highestPrize_, prefs_->GetInt(kPrizeKey, 0));

  // Every wave end stores the number of the wave just cleared, which always moves on (a
  // restart replays the lost wave, which then ends with a larger number than the stored one).
  const int wave = prefs_->GetInt(kWaveKey, lastWave_);
  if (wave != lastWave_) {
    if (wave > lastWave_) {
      ++wavesCleared_;
      if (wave % 10 == 0) ++bossWavesWon_;
    }
    lastWave_ = wave;
  }
}

int SaveWatch::level() const {
  return prefs_->GetInt(kLevelKey, 1);
}

void SaveWatch::ReadSlots() {
  int best = 0;
  for (const std::string& key : kSlotKeys) best = std::max(best, prefs_->GetInt(key, -1) + 1);
  bestNow_ = best;
  highest_ = std::max(highest_, best);
}

}  // namespace mf::bot
