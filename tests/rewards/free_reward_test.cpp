// The free reward chest: its fill, the boxes it places by itself, and PlaceRewardBox.
#include <gtest/gtest.h>

#include "rewards/free_reward_manager.hpp"
#include "rewards/reward_test_support.hpp"

namespace mf {
namespace {

// Runs the chest by its own timer and by direct PlaceRewardBox calls, then reads the outcome from
// the board, the log and the store. Fill goes through the manager's Instance, so a GameFixture
// must be alive when it is called.
float Fill() {
  return FreeRewardManager::Instance->RewardChestIcon->fillAmount();
}

TEST(RewardChest, TheFirstBoxComesAtFifteenSecondsAndTheNextSixteenLater) {
  test::GameFixture game;
  ASSERT_TRUE(FreeRewardManager::Instance);
  EXPECT_EQ(game.Get<Image>("RewardChestIcon")->fillMethod, FillMethod::Radial360);
  // Counted after one step and before any box arrives, as the baseline for the two slots the boxes
  // fill.
  const int startFull = [&] {
    game.Step();
    return test::FullSlots();
  }();

  std::vector<double> boxTimes;
  std::vector<float> fillAfterBox;
  std::size_t boxes = 0;
  float fillAtHalf = -1;
  // About 33 s at 60 frames a second: long enough for boxes at 15 and 31 s, too short for a third
  // at 47.
  for (int frame = 1; frame < 60 * 33; ++frame) {
    game.Step();
    // Frame 450 is 7.5 s, half of the first 15 s wait.
    if (frame == 60 * 7 + 30) fillAtHalf = Fill();
    if (test::BoxSlots().size() > boxes) {
      boxes = test::BoxSlots().size();
      boxTimes.push_back(game.engine.time.time);
      fillAfterBox.push_back(Fill());
    }
  }
  ASSERT_EQ(boxTimes.size(), 2u);
  EXPECT_NEAR(boxTimes[0], 15, 0.05);
  EXPECT_NEAR(boxTimes[1] - boxTimes[0], 16, 0.05);
  for (float f : fillAfterBox) EXPECT_FLOAT_EQ(f, 0);
  EXPECT_NEAR(fillAtHalf, 0.5f, 0.02f);
  EXPECT_EQ(test::FullSlots(), startFull + 2);
}

TEST(RewardChest, AFullBoardLosesTheBoxToALogLineAndTheChestFillsAgain) {
  test::GameFixture game(test::BoardOf({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  game.RunFor(15.2);
  EXPECT_EQ(test::LinesEqual(game.log(), "No empty slot available!"), 1);
  EXPECT_TRUE(test::BoxSlots().empty());
  EXPECT_EQ(test::FullSlots(), 10);
  // The lost box still restarts the fill: some 5 s into the next wait it is near a third.
  game.RunFor(5);
  EXPECT_GT(Fill(), 0.2f);
}

TEST(RewardChest, WithOneEmptySlotTheBoxAlwaysGoesThere) {
  // Several seeds, so that a lucky random pick cannot pass for a correct one.
  for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    test::GameFixture game(test::BoardOf({0, 0, 0, 0, 0, 0, -1, 0, 0, 0}, seed));
    game.Step();
    FreeRewardManager::Instance->PlaceRewardBox();
    EXPECT_EQ(test::BoxSlots(), std::vector<int>{6}) << "seed " << seed;
    EXPECT_EQ(game.store().GetInt("Slot_6", -1), 0);  // saved as a level-0 turret
  }
}

TEST(RewardChest, BoxesLandOnEmptySlotsOnly) {
  test::GameFixture game(test::BoardOf({1, -1, 1, -1, -1, 1, -1, 1, -1, 1}));
  game.Step();
  // Five calls for five empty slots: a box placed on a taken slot would leave a gap in the
  // expected list.
  for (int i = 0; i < 5; ++i) FreeRewardManager::Instance->PlaceRewardBox();
  EXPECT_EQ(test::BoxSlots(), (std::vector<int>{1, 3, 4, 6, 8}));
  EXPECT_EQ(test::FullSlots(), 10);
  // The turrets that were there are untouched.
  for (int id : {0, 2, 5, 7, 9})
    EXPECT_EQ(game.store().GetInt("Slot_" + std::to_string(id), -1), 1);
}

}  // namespace
}  // namespace mf
