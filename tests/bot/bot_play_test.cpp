// The bot in the real game, headless: what it sees and what its presses and drags do.
#include <gtest/gtest.h>

#include <algorithm>

#include "bot/autoplayer.hpp"
#include "bot/game_names.hpp"
#include "bot/game_sight.hpp"
#include "bot/scene_index.hpp"
#include "platform/ui_control.hpp"
#include "support/game_fixture.hpp"

namespace mf {
namespace {

using test::GameFixture;

// The game with saved slots (item ids by slot index; the use slot is index 9) and coins.
GameFixture::Options Saved(std::vector<std::pair<int, int>> slots, int coins = 220,
                           std::string scene = "Game") {
  GameFixture::Options o;
  o.scene = std::move(scene);
  o.prepare = [slots, coins](Prefs& p) {
    for (auto [index, id] : slots) p.SetInt("Slot_" + std::to_string(index), id);
    p.SetInt("Coins", coins);
  };
  return o;
}

bot::GameSight Look(GameFixture& game) {
  bot::SceneIndex index;
  index.Build(game.scene());
  bot::BoardLayout layout;
  EXPECT_TRUE(layout.Find(game.scene(), index));
  return bot::GameSight::Look(layout);
}

int LevelAt(const bot::GameSight& sight, const std::string& slot) {
  auto it = std::find_if(sight.slots.begin(), sight.slots.end(),
                         [&](const auto& s) { return s.name == slot; });
  return it == sight.slots.end() ? -100 : it->level;
}

TEST(GameSight, ReadsTheBoardTheLabelsAndTheShieldAsShown) {
  GameFixture game(Saved({{0, 2}, {4, 0}, {9, 5}}, 950));
  game.Step(2);
  bot::GameSight sight = Look(game);
  ASSERT_EQ(sight.slots.size(), 10u);
  EXPECT_EQ(LevelAt(sight, "Slot0"), 3);  // id 2 wears the badge "3"
  EXPECT_EQ(LevelAt(sight, "Slot4"), 1);
  EXPECT_EQ(LevelAt(sight, "Slot1"), bot::kEmptySlot);
  ASSERT_GE(sight.use, 0);
  EXPECT_EQ(sight.slots[sight.use].name, "SlotForUse");
  EXPECT_EQ(sight.slots[sight.use].level, 6);
  EXPECT_EQ(sight.occupied(), 3);
  EXPECT_TRUE(sight.coins.exact());
  EXPECT_EQ(sight.coins.low, 950);
  EXPECT_EQ(sight.price.low, 100);
  EXPECT_GT(sight.maxHealth, 0);
  EXPECT_EQ(sight.health, sight.maxHealth);

  // The free chest puts a reward box on the board after a while: the bot tells it apart.
  game.RunFor(17);
  sight = Look(game);
  EXPECT_EQ(std::count_if(sight.slots.begin(), sight.slots.end(),
                          [](const auto& s) { return s.level == bot::kRewardBox; }),
            1);
}

// Every object the bot looks for by name is made by the scene it looks in (shown or hidden).
TEST(GameNames, EveryNameTheBotLooksForIsInTheScene) {
  GameFixture game(Saved({}));
  bot::SceneIndex index;
  index.Build(game.scene());
  for (const char* name : bot::names::kInGame) EXPECT_NE(index.Get(name), nullptr) << name;
  for (const char* name : bot::names::kSlots) EXPECT_NE(index.Get(name), nullptr) << name;

  GameFixture::Options o;
  o.scene = "Menu";
  GameFixture menu(o);
  index.Build(menu.scene());
  EXPECT_NE(index.Get(bot::names::kPlayButton), nullptr);
}

// Runs a bot on the fixture's game for `seconds` of game time.
void Play(GameFixture& game, double seconds, bot::BotSettings settings = {}) {
  bot::Autoplayer bot(game.engine, settings);
  bot.Follow();
  game.RunFor(seconds);
}

TEST(Autoplayer, FromTheMenuPressesPlayAndGetsToWork) {
  GameFixture::Options menu;
  menu.scene = "Menu";
  GameFixture game(menu);
  Play(game, 4);
  EXPECT_EQ(game.engine.scenes().activeName(), "Game");
  // The first purchases went into the use slot (and may have merged there already).
  EXPECT_GE(game.store().GetInt("Slot_9", -1), 0) << "no turret in the use slot";
}

TEST(Autoplayer, ClosesADialogItDidNotOpenAndGoesBackToTheBoard) {
  // A stray press opened the sound settings: the bot finds its close control and plays on.
  GameFixture game(Saved({}, 100));
  game.Tap("SettingsButton");
  Ref<Dialog> settings = game.Get<Dialog>("SettingsDialog");
  ASSERT_TRUE(settings && settings->shown());
  Play(game, 2);
  EXPECT_FALSE(settings->shown());
  EXPECT_EQ(game.store().GetInt("Coins", -1), 0) << "then it bought a turret";
}

TEST(Autoplayer, PutsItsStrongestTurretIntoTheUseSlot) {
  // A weak turret fights while a strong one waits, with free slots around: the weak one
  // steps aside and the strong one moves in.
  GameFixture game(Saved({{0, 5}, {9, 1}}, 0));
  Play(game, 3);
  EXPECT_EQ(game.store().GetInt("Slot_9", -1), 5);
  int weakSomewhere = 0;
  for (int i = 0; i < 9; ++i)
    weakSomewhere += game.store().GetInt("Slot_" + std::to_string(i), -1) == 1;
  EXPECT_EQ(weakSomewhere, 1) << "the weaker turret is kept, not thrown away";
}

TEST(Autoplayer, MergesEqualPairsOntoTheUseSlotFirst) {
  GameFixture game(Saved({{0, 2}, {3, 2}, {5, 4}, {9, 4}}, 0));
  Play(game, 3);
  EXPECT_EQ(game.store().GetInt("Slot_9", -1), 5) << "its twin merged onto the fighting turret";
  int threes = 0, twos = 0;
  for (int i = 0; i < 9; ++i) {
    const int id = game.store().GetInt("Slot_" + std::to_string(i), -1);
    threes += id == 3;
    twos += id == 2;
  }
  EXPECT_EQ(twos, 0);
  EXPECT_EQ(threes, 1) << "the pair of 2s became one 3";
}

TEST(Autoplayer, BuysWhatItCanAffordAndNoMore) {
  // 100 + 121 + 146 = 367: three purchases, then the fourth (176) is out of reach.
  GameFixture game(Saved({}, 400));
  Play(game, 3);
  EXPECT_EQ(game.store().GetInt("Coins", -1), 400 - 367);
  EXPECT_EQ(game.store().GetInt("Cost", -1), 176);
}

TEST(Autoplayer, DropsItsWeakestTurretWhenAFullBoardHasNoPair) {
  // Ten different levels, coins for a purchase: the weakest outside the use slot goes to the
  // bin, and the purchase follows.
  std::vector<std::pair<int, int>> full;
  for (int i = 0; i < 10; ++i) full.push_back({i, i + 1});
  GameFixture game(Saved(full, 150));
  Play(game, 3);
  EXPECT_EQ(game.store().GetInt("Coins", -1), 50);
  int ones = 0, twos = 0;
  for (int i = 0; i < 10; ++i) {
    const int id = game.store().GetInt("Slot_" + std::to_string(i), -1);
    ones += id == 1;
    twos += id == 0;
  }
  EXPECT_EQ(twos, 1) << "the bought turret";
  EXPECT_EQ(ones, 0) << "the weakest turret went to the bin";
}

}  // namespace
}  // namespace mf
