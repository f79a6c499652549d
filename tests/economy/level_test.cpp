// The player level: XP from merges, level-ups with their prize, and the end of the XP table.
#include <gtest/gtest.h>

#include <climits>

#include "board/board_helpers.hpp"
#include "economy/currency_manager.hpp"
#include "economy/level_manager.hpp"
#include "platform/slider.hpp"
#include "platform/text.hpp"
#include "platform/ui_control.hpp"
#include "platform/xp_table.hpp"

namespace mf::test {
namespace {

LevelManager& Levels() {
  return *LevelManager::Instance;
}
int Coins() {
  return CurrencyManager::Instance->currentBalance;
}
float TableValue(int level) {
  return Levels().XPComponent->GetValue("XP", level);
}

TEST(Level, AFreshStoreStartsAtLevelOneWithNoXp) {
  GameFixture game;
  game.Step();
  EXPECT_EQ(Levels().Level, 1);
  EXPECT_EQ(Levels().CurrentXP, 0);
  EXPECT_EQ(Levels().initialPrize, 9000);
  EXPECT_EQ(Levels().LevelText->text, "1");
  EXPECT_EQ(Levels().XPSlider->value(), 0);
  EXPECT_EQ(Levels().XPSlider->maxValue, 100);
  EXPECT_FALSE(Levels().NewLevelDialog->shown());
  EXPECT_GE(Levels().MaxLevel(), 30);
  for (int level = 2; level <= Levels().MaxLevel(); ++level) {
    EXPECT_GT(TableValue(level), TableValue(level - 1)) << "the table holds totals that grow";
  }
}

// The tenth merge of a new player (90 XP so far) reaches the 100 XP of level 1.
TEST(Level, TheMergeThatReachesTheTableValueRaisesTheLevelAndPaysThePrize) {
  TempDir dir;
  GameFixture game(With(SavedGame({{0, 1}, {1, 1}}, {{"XP", 90}, {"Coins", 50}}), dir.path()));
  game.Step();
  ASSERT_EQ(Levels().Level, 1);

  game.Drag("Slot0", "Slot1");
  EXPECT_EQ(Levels().CurrentXP, 100);
  EXPECT_EQ(Levels().Level, 2);
  // The new turret's dialog opened first: the level-up takes its turn after it.
  EXPECT_TRUE(Levels().NewLevelDialog->waiting());
  EXPECT_EQ(Levels().NewLevelDialogText->text, "2");
  EXPECT_EQ(Levels().NewLevelPrizeText->text, "22K");
  EXPECT_EQ(Levels().LevelText->text, "2");
  EXPECT_EQ(Coins(), 50 + 22500);
  // The bar shows the unreduced total against the next level's value: partly filled.
  EXPECT_EQ(Levels().XPSlider->maxValue, TableValue(2));
  EXPECT_EQ(Levels().XPSlider->value(), 100);

  // The prize's flush carried the level, XP and prize base: a crash now cannot pay it again.
  std::map<std::string, std::string> saved = StoreFile(dir.path());
  EXPECT_EQ(saved["Coins"], "22550");
  EXPECT_EQ(saved["Level"], "2");
  EXPECT_EQ(saved["XP"], "100");
  EXPECT_EQ(saved["initialPrize"], "22500");

  game.Tap("NewUnlockedCloseButton");
  EXPECT_TRUE(Levels().NewLevelDialog->shown());
  game.Tap("LevelUpCloseButton");
  EXPECT_FALSE(Levels().NewLevelDialog->shown());
}

struct Prize {
  int base;          // the prize paid at the last level-up
  int paid;          // coins of this one
  const char* text;  // the dialog's text: the amount paid
};

class LevelUpPrize : public ::testing::TestWithParam<Prize> {};

// A stored total of 100 XP at level 1 levels up at the start check, which pays into the coins
// loaded just before it.
TEST_P(LevelUpPrize, IsTwoAndAHalfTimesTheLastOne) {
  const Prize& p = GetParam();
  GameFixture game(With(SavedGame({}, {{"XP", 100}, {"Coins", 0}, {"initialPrize", p.base}})));
  game.Step();
  EXPECT_EQ(Levels().Level, 2);
  EXPECT_EQ(Coins(), p.paid);
  EXPECT_EQ(Levels().NewLevelPrizeText->text, p.text);
  EXPECT_EQ(Levels().initialPrize, p.paid);
  EXPECT_EQ(game.store().GetInt("initialPrize", 0), p.paid);
}

INSTANTIATE_TEST_SUITE_P(Prizes, LevelUpPrize,
                         ::testing::Values(Prize{9000, 22500, "22K"}, Prize{140625, 351562, "351K"},
                                           Prize{214576384, 536440960, "536M"},
                                           // Past the 32-bit bound the dialog shows what is
                                           // paid, not the 3.35e9 or 5.4e9 it was capped from.
                                           Prize{1341102336, INT_MAX, "2B"},
                                           Prize{INT_MAX, INT_MAX, "2B"}));

TEST(Level, IncreaseXpAddsTenWhateverItIsGiven) {
  GameFixture game;
  game.Step();
  Levels().IncreaseXP(0);
  Levels().IncreaseXP(500);
  EXPECT_EQ(Levels().CurrentXP, 20);
  EXPECT_EQ(game.store().GetInt("XP", 0), 20);
  EXPECT_EQ(Levels().XPSlider->value(), 20);
}

TEST(Level, ATotalPastTwoValuesRisesOneLevelPerCheck) {
  GameFixture game(With(SavedGame({}, {{"XP", 100000}})));
  game.Step();
  EXPECT_EQ(Levels().Level, 2);
  Levels().RefreshXP();
  EXPECT_EQ(Levels().Level, 3);
  EXPECT_EQ(Levels().NewLevelDialogText->text, "3");
}

TEST(Level, TheLastLevelOfTheTableIsTheHighestAndShowsMax) {
  GameFixture game;
  game.Step();
  const int last = Levels().MaxLevel();
  GameFixture atEnd(
      With(SavedGame({}, {{"Level", last - 1}, {"XP", INT_MAX - 100}, {"Coins", 0}})));
  atEnd.Step();
  EXPECT_EQ(Levels().Level, last);
  EXPECT_EQ(Levels().LevelText->text, "MAX");
  const int coins = Coins();
  for (int i = 0; i < 5; ++i) Levels().IncreaseXP(10);
  EXPECT_EQ(Levels().Level, last);
  EXPECT_EQ(Coins(), coins);
  EXPECT_EQ(Levels().XPSlider->value(), Levels().XPSlider->maxValue);  // a full bar

  // A level stored past the end (a longer table once) stays, and pays nothing.
  GameFixture past(With(SavedGame({}, {{"Level", last + 7}, {"XP", 5}, {"Coins", 0}})));
  past.Step();
  EXPECT_EQ(Levels().Level, last + 7);
  EXPECT_EQ(Levels().LevelText->text, "MAX");
  EXPECT_EQ(Coins(), 0);
}

// The looks listen for level-ups: once each, with the new level, the prize already paid.
TEST(Level, ALevelUpTellsItsListenersOnceAfterThePrizeIsPaid) {
  GameFixture game(With(SavedGame({}, {{"XP", 90}, {"Coins", 0}})));
  game.Step();
  std::vector<std::pair<int, int>> told;  // level, coins at that moment
  Levels().onLevelUp.push_back([&told](int level) { told.push_back({level, Coins()}); });
  Levels().IncreaseXP(0);
  Levels().IncreaseXP(0);  // a check without a level-up tells nothing
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], std::make_pair(2, 22500));
}

TEST(Level, AStoredLevelBelowOneIsReadAsOneWithoutAPrize) {
  GameFixture game(With(SavedGame({}, {{"Level", 0}, {"Coins", 0}})));
  game.Step();
  EXPECT_EQ(Levels().Level, 1);
  EXPECT_EQ(Coins(), 0);
  EXPECT_FALSE(Levels().NewLevelDialog->shown());
}

}  // namespace
}  // namespace mf::test
