// How the board feels: the drops and pops of turrets and their sparks, sounds that obey the
// switch, the turret that fires set apart from those that wait, and a buy control that reads
// as out of reach. None of it may change the game.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/player.hpp"
#include "board/board_effects.hpp"
#include "board/board_helpers.hpp"
#include "economy/currency_manager.hpp"
#include "economy/level_manager.hpp"
#include "platform/audio.hpp"
#include "platform/button.hpp"
#include "platform/image.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/text.hpp"
#include "platform/toast.hpp"

namespace mf::test {
namespace {

// A saved game whose guide is done, so no hint stands over the board.
std::function<void(Prefs&)> Played(std::map<int, int> items, std::map<std::string, int> ints = {}) {
  ints["guideStep"] = 5;
  return SavedGame(std::move(items), std::move(ints));
}

Transform& ItemIn(int index) {
  return SlotAt(index).currentItem->transform();
}

// The sparks a player sees now; with `hidden`, also those kept for the next burst.
int Sparks(GameFixture& game, bool hidden = false) {
  int n = 0;
  for (const auto& o : game.scene().objects()) {
    n += o->name == "Spark" && !o->removalPending() && (hidden || o->activeInHierarchy());
  }
  return n;
}

// The largest scale of the item in `index` over the next `frames` frames.
float LargestScale(GameFixture& game, int index, int frames) {
  float largest = 0;
  for (int i = 0; i < frames; ++i) {
    game.Step();
    largest = std::max(largest, ItemIn(index).localScale.x);
  }
  return largest;
}

TEST(Feel, ABoughtTurretDropsInAndComesToRestAtExactlyScaleOne) {
  std::map<int, int> board;
  for (int i = 0; i < 9; ++i) board[i] = 3;  // only the use slot is free
  GameFixture game(With(Played(board, {{"Coins", 500}})));
  game.Step();
  game.Tap("BuyButton");
  ASSERT_EQ(IdIn(kUseSlot), 0);
  EXPECT_GT(ItemIn(kUseSlot).localScale.x, 1.3f) << "it starts large, as if from high above";
  game.RunFor(1);
  EXPECT_EQ(ItemIn(kUseSlot).localScale, Vector3::one());
}

// The pop only scales: the turret that fires stays where it aims and shoots from.
TEST(Feel, AMergedTurretPopsInPlaceWithSparksAndComesToRest) {
  GameFixture game(With(Played({{0, 2}, {kUseSlot, 2}})));
  game.Step();
  const Vector3 at = SlotAt(kUseSlot).transform().position();
  game.Drag("Slot0", "SlotForUse");
  ASSERT_EQ(IdIn(kUseSlot), 3);
  EXPECT_GT(Sparks(game), 0);
  float largest = 0;
  for (int i = 0; i < 60; ++i) {
    game.Step();
    largest = std::max(largest, ItemIn(kUseSlot).localScale.x);
    EXPECT_EQ(SlotAt(kUseSlot).currentItem->visualRenderer->transform().position(), at);
  }
  EXPECT_GT(largest, 1.2f);
  EXPECT_EQ(ItemIn(kUseSlot).localScale, Vector3::one());
  EXPECT_EQ(Sparks(game), 0) << "the sparks are gone";
}

// The sparks of a burst that is over are shown again by the next one, where it happens.
TEST(Feel, TheNextBurstShowsTheLastOnesSparksAgainAtItsOwnPlace) {
  GameFixture game(With(Played({{0, 2}, {1, 2}, {6, 2}, {8, 2}})));
  game.Step();
  game.Drag("Slot0", "Slot1");
  game.RunFor(1.5);
  game.Tap("NewUnlockedCloseButton");  // the first turret of its level: its dialog covers the board
  ASSERT_EQ(Sparks(game), 0);
  const int made = Sparks(game, true);
  ASSERT_GT(made, 0);

  game.Drag("Slot6", "Slot8");
  ASSERT_EQ(IdIn(8), 3);
  game.Step();
  EXPECT_GT(Sparks(game), 0);
  EXPECT_EQ(Sparks(game, true), made) << "no spark is made twice";
  const Vector3 at = SlotAt(8).transform().position();
  for (const auto& o : game.scene().objects()) {
    if (o->name != "Spark" || !o->activeInHierarchy()) continue;
    const Vector3 p = o->transform().position();
    EXPECT_LT(std::hypot(p.x - at.x, p.y - at.y), 1.0f) << "a spark far from the merge";
  }
}

TEST(Feel, AnOpenedBoxBurstsAndItsTurretPops) {
  GameFixture game(With(Played({})));
  game.Step();
  PlaceBox(game, 4);
  game.Step();
  // Carried onto the box, a level-0 turret opens it and merges with what was inside.
  SlotAt(0).CreateItem(0);
  game.Drag("Slot0", "Slot4");
  ASSERT_EQ(IdIn(4), 1);
  EXPECT_GT(Sparks(game), 0);
  EXPECT_GT(LargestScale(game, 4, 60), 1.2f);
  EXPECT_EQ(ItemIn(4).localScale, Vector3::one());
}

// Sparks draw from a generator of their own: the looks leave the game's course alone.
TEST(Feel, LooksNeverDrawFromTheGamesRandom) {
  GameFixture game(With(Played({{0, 1}, {1, 1}})));
  game.Step();
  BoardEffects& effects = *game.Get<BoardEffects>("BoardEffects");
  Random before = game.engine.random;
  for (BoardEvent event : {BoardEvent::Purchased, BoardEvent::Merged, BoardEvent::BoxOpened})
    effects.OnBoardEvent(event, SlotAt(1));
  effects.OnLevelUp();
  EXPECT_GT(Sparks(game), 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(game.engine.random.Range(1000000), before.Range(1000000));
}

// Each sound asks the switch when it plays: off (0, or any value but 1) is silent.
struct SoundCase {
  const char* clip;
  std::function<void(GameFixture&)> act;
};

class FeelSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(FeelSound, PlaysOnlyWhileEffectsAreOn) {
  for (int sfx : {1, 0, 2}) {
    GameFixture game(With(Played({{0, 1}, {1, 1}, {2, 0}, {3, 0}}, {{"XP", 90}})));
    game.Step();
    game.store().SetInt("hasSFX", sfx);
    GetParam().act(game);
    EXPECT_EQ(game.audio().OneShotCount(GetParam().clip), sfx == 1 ? 1 : 0)
        << GetParam().clip << " with hasSFX " << sfx;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Board, FeelSound,
    ::testing::Values(SoundCase{"Sounds/Merge", [](GameFixture& g) { g.Drag("Slot2", "Slot3"); }},
                      // The merge reaches 100 XP: the level-up's fanfare.
                      SoundCase{"Sounds/LevelUp", [](GameFixture& g) { g.Drag("Slot0", "Slot1"); }},
                      SoundCase{"Sounds/BoxOpen",
                                [](GameFixture& g) {
                                  PlaceBox(g, 5);
                                  g.Tap("Slot5");
                                }},
                      SoundCase{"Sounds/Click", [](GameFixture& g) { g.Tap("SettingsButton"); }}),
    [](const auto& info) {
      std::string name = info.param.clip;
      return name.substr(name.find('/') + 1);
    });

TEST(Feel, EveryButtonOfTheSceneClicks) {
  GameFixture game(With(Played({})));
  game.Step();
  // Taken first: a press may add or remove controls (a spin, a dialog).
  std::vector<Ref<Button>> buttons;
  for (UiControl* control : game.scene().ui().controls()) {
    if (Button* button = dynamic_cast<Button*>(control)) buttons.push_back(button);
  }
  EXPECT_GT(buttons.size(), 10u);
  for (const Ref<Button>& button : buttons) {
    if (!button) continue;
    const std::string name = button->gameObject().name;
    // Pressed outside a frame, a restart or the way to the menu loads a scene at once; in the
    // game the load waits for the end of the frame, after the click.
    if (name.find("Restart") != std::string::npos || name == "MenuButton") continue;
    const int before = game.audio().OneShotCount("Sounds/Click");
    button->Press();
    EXPECT_EQ(game.audio().OneShotCount("Sounds/Click"), before + 1) << name << " makes no click";
  }
}

TEST(Feel, OnlyTheTurretThatFiresShowsInFullColour) {
  GameFixture game(With(Played({{0, 0}, {kUseSlot, 0}})));
  game.Step();
  auto colour = [](int index) {
    return SlotAt(index).currentItem->visualRenderer->GetComponent<SpriteRenderer>()->color;
  };
  EXPECT_EQ(colour(kUseSlot), Color::white());
  const Color waiting = colour(0);
  EXPECT_LT(waiting.r + waiting.g + waiting.b, 2.7f) << "a waiting turret is dimmed";
  EXPECT_EQ(waiting.a, 1) << "dimmed, not faded";
  GameObject* tag = game.Find("SlotForUseTagText");
  ASSERT_NE(tag, nullptr);
  EXPECT_NE(tag->GetComponent<Text>()->text.find("FIRES"), std::string::npos);

  // Moved out of the use slot, the turret waits too; the one moved in fires.
  game.Drag("SlotForUse", "Slot4");
  EXPECT_EQ(colour(4), waiting);
  game.Drag("Slot0", "SlotForUse");
  EXPECT_EQ(colour(kUseSlot), Color::white());
}

TEST(Feel, TheBuyControlLooksOutOfReachBelowThePriceYetStillAnswers) {
  GameFixture game(With(Played({}, {{"Coins", 99}})));
  game.Step();
  Image& buy = *game.Get<Image>("BuyButton");
  Text& price = *Board().currentCostText;
  const Color dimmed = buy.color;
  const Color warned = price.color;
  EXPECT_NE(dimmed, Color::white());
  EXPECT_GT(warned.r, warned.g + 0.3f) << "the price reads red";
  game.Tap("BuyButton");
  EXPECT_EQ(Toast::Of(game.scene()).message(), "You don't have enough coins!");

  CurrencyManager::Instance->AddCurrency(1);  // exactly the price: within reach
  game.Step();
  EXPECT_EQ(buy.color, Color::white());
  EXPECT_EQ(price.color, Color::white());
  game.Tap("BuyButton");
  EXPECT_EQ(CurrencyManager::Instance->currentBalance, 0);
  game.Step();
  EXPECT_EQ(buy.color, dimmed) << "out of reach again at the new price";
}

}  // namespace
}  // namespace mf::test
