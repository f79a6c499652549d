// The wave dialog: its payout when it opens, its texts and the doubling control.
#include <limits>

#include "battle/battle_test_support.hpp"
#include "economy/level_manager.hpp"
#include "platform/button.hpp"
#include "platform/text.hpp"
#include "platform/toast.hpp"
#include "platform/ui_control.hpp"
#include "rewards/new_wave_manager.hpp"

namespace mf::test {
namespace {

TEST(WaveDialog, OpeningPaysTheKillsAtOnceAndShowsThem) {
  Battle b;
  NewWaveManager& m = *NewWaveManager::Instance;
  EXPECT_FALSE(m.dialogShown());
  const int coins = b.coins();
  m.ShowNewWaveDialog(7);
  EXPECT_TRUE(m.dialogShown());
  EXPECT_EQ(b.coins() - coins, 1120);
  EXPECT_EQ(m.EnemiesKilledText->text, "7");
  EXPECT_EQ(m.CoinsEarnedText->text, "1K");
  EXPECT_EQ(m.DoubleCoinsText->text, "+ 1K");
  EXPECT_EQ(m.totalEnemiesKilled, 7);
}

TEST(WaveDialog, TheDoublingControlPaysOncePerDialogWhileTheCallAlwaysPays) {
  Battle b;
  NewWaveManager& m = *NewWaveManager::Instance;
  m.ShowNewWaveDialog(7);
  b.game.Step();
  int coins = b.coins();
  b.game.Tap("DoubleRewardButton");
  EXPECT_EQ(b.coins() - coins, 1120);
  EXPECT_EQ(Toast::Of(b.scene()).message(), "You've doubled your reward!");
  EXPECT_TRUE(m.dialogShown());  // doubling does not close it
  b.game.Tap("DoubleRewardButton");
  EXPECT_EQ(b.coins() - coins, 1120);  // the control is spent for this dialog
  m.DoubleWaveReward();
  EXPECT_EQ(b.coins() - coins, 2240);  // the operation itself has no condition

  // Closing lets the battle go on; the next dialog re-arms the doubling.
  b.game.Tap("NewWaveCloseButton");
  EXPECT_FALSE(m.dialogShown());
  m.ShowNewWaveDialog(12);
  b.game.Step();
  coins = b.coins();
  b.game.Tap("DoubleRewardButton");
  EXPECT_EQ(b.coins() - coins, 1920);
}

TEST(WaveDialog, DoublingBeforeAnyDialogPaysNothingButStillShowsTheToast) {
  Battle b;
  const int coins = b.coins();
  NewWaveManager::Instance->DoubleWaveReward();
  EXPECT_EQ(b.coins(), coins);
  EXPECT_EQ(Toast::Of(b.scene()).message(), "You've doubled your reward!");
}

TEST(WaveDialog, AHugeKillCountPaysTheBoundInsteadOfANegativeSum) {
  Battle b([](Prefs& p) { p.SetInt("Coins", 0); });
  NewWaveManager& m = *NewWaveManager::Instance;
  m.ShowNewWaveDialog(20'000'000);  // × 160 leaves the 32-bit range
  EXPECT_EQ(b.coins(), std::numeric_limits<int>::max());
}

TEST(WaveDialog, EachWaveEndPaysForEveryKillOfTheBattle) {
  Battle b;
  Game& g = b.director();
  NewWaveManager& m = *NewWaveManager::Instance;
  int paid = 0;
  auto watchPayout = [&](int kills) {
    const int before = b.coins();
    EXPECT_TRUE(b.runUntil([&] { return m.dialogShown(); }, 3));
    paid = b.coins() - before;
    EXPECT_EQ(m.EnemiesKilledText->text, std::to_string(kills));
  };
  ASSERT_TRUE(b.killWave(20));
  b.game.Step();
  watchPayout(10);
  EXPECT_EQ(paid, 1600);
  b.game.Tap("NewWaveCloseButton");
  ASSERT_TRUE(b.runUntil([&] { return g.waveCount == 4; }, 6));
  ASSERT_TRUE(b.killWave(30));
  b.game.Step();
  watchPayout(30);
  EXPECT_EQ(paid, 30 * 160);  // the first wave's kills are paid again
}

// One dialog at a time: a wave's result that comes while the level-up dialog is open waits for
// it, and holds the next wave as an open dialog would; the end screen waits for nothing.
TEST(WaveDialog, TakesItsTurnAfterADialogAlreadyOpenAndTheEndScreenTakesNoTurn) {
  Battle b;
  NewWaveManager& m = *NewWaveManager::Instance;
  Dialog& levelUp = *LevelManager::Instance->NewLevelDialog;
  Dialog& wave = *m.NewWaveDialog->GetComponent<Dialog>();
  levelUp.Show();
  const int coins = b.coins();
  m.ShowNewWaveDialog(7);
  b.game.Step();
  EXPECT_TRUE(levelUp.shown());
  EXPECT_FALSE(wave.shown());
  EXPECT_TRUE(m.dialogShown()) << "waiting for its turn counts: the next wave waits";
  EXPECT_EQ(b.coins() - coins, 1120) << "the reward is paid when it is asked for";
  EXPECT_EQ(b.game.Find("NewWaveCloseButton"), nullptr);

  b.game.Tap("LevelUpCloseButton");
  EXPECT_TRUE(wave.shown());
  EXPECT_FALSE(levelUp.shown());

  // The keep falls with the wave's result still open: the end screen shows over it.
  b.unit().TakeDamage(b.unit().curHealth);
  b.game.RunFor(2.5);
  Dialog& end = *b.hud().endGameScreen->GetComponent<Dialog>();
  EXPECT_TRUE(end.shown());
  EXPECT_FALSE(wave.shown());
  EXPECT_TRUE(wave.waiting());
  EXPECT_NE(b.game.Find("RestartButton"), nullptr);
}

}  // namespace
}  // namespace mf::test
