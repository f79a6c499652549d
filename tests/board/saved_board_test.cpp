// The board in the store: the ten slot entries, what a restart brings back, and what happens
// to a turret that is being carried when the game or the scene ends.
#include <gtest/gtest.h>

#include "board/board_helpers.hpp"

namespace mf::test {
namespace {

TEST(SavedBoard, TwoItemsAreStoredInTheirSlotsEntriesAndComeBackThere) {
  GameFixture game(With(SavedGame({{2, 3}, {7, 5}})));
  game.Step();
  EXPECT_EQ(BoardContents(), (std::map<int, int>{{2, 3}, {7, 5}}));

  game.Tap("Slot0");  // a press on an empty slot changes nothing but writes the slots
  for (int i = 0; i < 10; ++i) {
    const int expected = i == 2 ? 3 : i == 7 ? 5 : -1;
    EXPECT_TRUE(game.store().HasKey("Slot_" + std::to_string(i)));
    EXPECT_EQ(game.store().GetInt("Slot_" + std::to_string(i), 99), expected) << "Slot_" << i;
  }
}

TEST(SavedBoard, ARewardBoxComesBackAsALevelZeroTurret) {
  TempDir dir;
  {
    GameFixture game(With(nullptr, dir.path()));
    game.Step();
    Board().GetSlotById(6)->CreateItem(*game.engine.resources.Load<Template>("Prefabs/RewardBox"));
    Board().SaveSlots();
    EXPECT_EQ(game.store().GetInt("Slot_6", -1), 0);
    game.engine.Shutdown();
  }
  GameFixture again(With(nullptr, dir.path()));
  again.Step();
  EXPECT_EQ(IdIn(6), 0);
  EXPECT_EQ(SlotAt(6).currentItem->visualRenderer->name, "Turret01(Clone)");
}

TEST(SavedBoard, EntriesThatNameNoTurretLoadAsEmptySlotsWithAnErrorLine) {
  GameFixture game(With(SavedGame({{0, 42}, {1, -5}, {2, 15}, {3, 14}})));
  game.Step();
  EXPECT_EQ(BoardContents(), (std::map<int, int>{{3, 14}}));
  EXPECT_TRUE(game.log().Contains(
      Log::Level::Error,
      "Slot_0 holds 42, which is no turret of the catalogue; the slot starts empty"));
  EXPECT_TRUE(game.log().Contains(
      Log::Level::Error,
      "Slot_2 holds 15, which is no turret of the catalogue; the slot starts empty"));
}

// The engine's normal end (quit) and a scene change both unload the scene before the store's
// last save; a turret in the player's hand must be in its slot's entry by then.
TEST(SavedBoard, ATurretCarriedWhenTheGameQuitsIsBackInItsSlotOnDisk) {
  TempDir dir;
  {
    GameFixture game(With(SavedGame({{4, 7}, {5, 2}}), dir.path()));
    game.Step();
    game.Press("Slot4");
    game.engine.Shutdown();
  }
  std::map<std::string, std::string> saved = StoreFile(dir.path());
  EXPECT_EQ(saved["Slot_4"], "7");
  EXPECT_EQ(saved["Slot_5"], "2");
}

TEST(SavedBoard, ATurretCarriedWhenTheSceneIsReloadedIsOnTheNewBoard) {
  GameFixture game(With(SavedGame({{4, 7}})));
  game.Step();
  game.Press("Slot4");
  game.MoveTo({1, -6});
  ASSERT_EQ(game.engine.scenes().LoadScene("Game"), "");
  game.Step();
  EXPECT_EQ(BoardContents(), (std::map<int, int>{{4, 7}}));
}

TEST(SavedBoard, ATurretDroppedInTheLastFrameIsNotBroughtBackTwice) {
  GameFixture game(With(SavedGame({{4, 7}})));
  game.Step();
  game.Press("Slot4");
  game.engine.input.FeedPointerUp(game.TapPoint("Destroy"));
  game.engine.Quit();
  game.Step();  // the release lands in the last frame
  game.engine.Shutdown();
  EXPECT_EQ(StoredBoard(game.store()), (std::map<int, int>{}));
}

}  // namespace
}  // namespace mf::test
