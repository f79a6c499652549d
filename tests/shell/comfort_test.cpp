// The comfort settings of the settings dialog: each is off until the player turns it on, is kept
// through a restart, and does what it says; off, the game is as it always was.
#include "shell/comfort.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "battle/game.hpp"
#include "battle/player.hpp"
#include "board/board_helpers.hpp"
#include "platform/image.hpp"
#include "platform/slider.hpp"
#include "platform/text.hpp"

namespace mf::test {
namespace {

// A played board (no first-run guide) with the comfort setting `key` stored on, or none.
GameFixture::Options Board(std::map<int, int> items, const char* key = nullptr,
                           std::filesystem::path dir = {}) {
  std::map<std::string, int> ints{{"guideStep", 5}, {"guideShield", 1}};
  if (key) ints[key] = 1;
  return With(SavedGame(std::move(items), ints), std::move(dir));
}

struct Switch {
  const char* slider;
  const char* key;
};
constexpr Switch kSwitches[] = {
    {"ReducedMotionSlider", Comfort::kReducedMotionKey},
    {"TapToMoveSlider", Comfort::kTapToMoveKey},
    {"LargeTextSlider", Comfort::kLargeTextKey},
    {"ColourCuesSlider", Comfort::kColourCuesKey},
};

TEST(Comfort, EachSwitchStartsOffIsStoredAtOnceAndSurvivesARestart) {
  for (const Switch& s : kSwitches) {
    SCOPED_TRACE(s.slider);
    TempDir dir;
    {
      GameFixture game(Board({}, nullptr, dir.path()));
      game.Step();
      game.Tap("SettingsButton");
      ASSERT_NE(game.Get<Slider>(s.slider), nullptr);
      EXPECT_EQ(game.Get<Slider>(s.slider)->value(), 0) << "off until turned on";
      EXPECT_FALSE(game.store().HasKey(s.key));
      game.Tap(s.slider);
      EXPECT_EQ(game.Get<Slider>(s.slider)->value(), 1);
      EXPECT_EQ(game.store().GetInt(s.key), 1);
      EXPECT_EQ(game.store().pendingCount(), 0u) << "saved at once";
      game.engine.Shutdown();
    }
    GameFixture again(Board({}, nullptr, dir.path()));
    again.Step();
    EXPECT_TRUE(Comfort::On(again.engine, s.key));
    again.Tap("SettingsButton");
    EXPECT_EQ(again.Get<Slider>(s.slider)->value(), 1) << "the switch shows it after a restart";
  }
}

// A blow on the keep shakes the camera and the bar and flashes the bar red; with reduced motion
// the camera and the bar stand still and the bar keeps its colour.
TEST(Comfort, ReducedMotionStopsTheShakeAndTheFlashOfABlow) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "full");
    GameFixture game(Board({}, reduced ? Comfort::kReducedMotionKey : nullptr));
    game.Step(5);
    ASSERT_TRUE(Game::game && Game::game->cam && Game::game->player);
    const Vector3 camera = Game::game->cam->transform().position();
    GameObject& barObject = *game.Find("HealthBar");
    const Transform& bar = barObject.transform();
    const Vector3 barAt = bar.localPosition;
    GameObject* backObject = bar.Find("Background");
    ASSERT_NE(backObject, nullptr);
    const Image* back = backObject->GetComponent<Image>();
    Game::game->player->TakeDamage(1);
    bool moved = false, flashed = false;
    for (int frame = 0; frame < 6; ++frame) {
      game.Step();
      moved = moved || !(Game::game->cam->transform().position() == camera) ||
              !(bar.localPosition == barAt);
      flashed = flashed || (back && back->color == Color::red());
    }
    EXPECT_EQ(moved, !reduced);
    EXPECT_EQ(flashed, !reduced);
  }
}

// A merge pops the new turret up past a third of its size and flashes; with reduced motion it
// swells by less than a tenth and nothing flashes.
TEST(Comfort, ReducedMotionMakesTheMergePopGentleAndDropsItsFlash) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "full");
    GameFixture game(Board({{0, 1}, {1, 1}}, reduced ? Comfort::kReducedMotionKey : nullptr));
    game.Step();
    game.Drag("Slot0", "Slot1");
    ASSERT_EQ(IdIn(1), 2);
    float widest = 0;
    bool flash = false;
    for (int frame = 0; frame < 30; ++frame) {
      widest = std::max(widest, SlotAt(1).currentItem->transform().localScale.x);
      for (const auto& o : game.scene().objects()) flash = flash || o->name == "MergeFlash";
      game.Step();
    }
    if (reduced) {
      EXPECT_LT(widest, 1.1f);
      EXPECT_FALSE(flash);
    } else {
      EXPECT_GT(widest, 1.3f);
      EXPECT_TRUE(flash);
    }
  }
}

// With tap to move a tap lifts a turret and the next tap puts it down: on an empty slot, on its
// twin (a merge), or back on its own slot; a drag still works. Off, a tap leaves it where it is.
TEST(Comfort, TapToMoveLiftsATurretWithATapAndPutsItDownWithTheNext) {
  struct Case {
    bool on;
    std::vector<std::string> taps;  // slot names, in order
    std::map<int, int> after;       // the board afterwards
  };
  for (const Case& c : std::initializer_list<Case>{
           {true, {"Slot0", "Slot5"}, {{5, 0}, {1, 0}}},
           {true, {"Slot0", "Slot1"}, {{1, 1}}},
           {true, {"Slot0", "Slot0"}, {{0, 0}, {1, 0}}},
           {true, {"Slot0"}, {{1, 0}}},  // lifted: waiting over its slot
           {false, {"Slot0", "Slot5"}, {{0, 0}, {1, 0}}},
       }) {
    SCOPED_TRACE(::testing::PrintToString(c.taps) + (c.on ? " on" : " off"));
    GameFixture game(Board({{0, 0}, {1, 0}}, c.on ? Comfort::kTapToMoveKey : nullptr));
    game.Step();
    for (const std::string& slot : c.taps) game.Tap(slot);
    game.Step();
    std::map<int, int> board;
    for (int i = 0; i < 10; ++i)
      if (IdIn(i) >= 0) board[i] = IdIn(i);
    EXPECT_EQ(board, c.after);
  }
  GameFixture game(Board({{0, 0}, {1, 0}}, Comfort::kTapToMoveKey));
  game.Step();
  game.Drag("Slot0", "Slot6");
  EXPECT_EQ(IdIn(6), 0) << "a drag still moves it";
  EXPECT_EQ(IdIn(0), -1);
}

// Large text draws the HUD's and the dialogs' texts larger; turned off again, every text is back
// at its own size exactly.
TEST(Comfort, LargeTextGrowsEveryTextAndTurnedOffPutsThemBack) {
  auto sizes = [](GameFixture& game) {
    std::map<std::string, float> out;
    for (const auto& o : game.scene().objects())
      if (const Text* t = o->GetComponent<Text>()) out[o->name] = t->fontSize;
    return out;
  };
  GameFixture plain(Board({}));
  plain.Step();
  const auto normal = sizes(plain);
  GameFixture large(Board({}, Comfort::kLargeTextKey));
  large.Step();
  const auto grown = sizes(large);
  ASSERT_EQ(grown.size(), normal.size());
  // Each grows, by the full factor or as far as its box holds one line; the close cross stays.
  for (const char* name : {"WaveText", "CoinText", "SettingsTitle", "GuideText", "Toast"}) {
    ASSERT_TRUE(normal.contains(name)) << name;
    EXPECT_GT(grown.at(name), normal.at(name) * 1.05f) << name;
    EXPECT_LE(grown.at(name), normal.at(name) * Comfort::kLargeTextScale + 1e-3f) << name;
  }
  int full = 0;
  for (const auto& [name, size] : grown)
    full += std::abs(size - normal.at(name) * Comfort::kLargeTextScale) < 1e-3f;
  EXPECT_GT(full, 10) << "the texts that wrap grow in full";
  EXPECT_EQ(grown.at("WheelCloseButtonLabel"), normal.at("WheelCloseButtonLabel"));
  large.Tap("SettingsButton");
  large.Tap("LargeTextSlider");
  EXPECT_EQ(large.store().GetInt(Comfort::kLargeTextKey), 0);
  for (const auto& [name, size] : sizes(large)) {
    if (normal.contains(name)) {
      EXPECT_NEAR(size, normal.at(name), 1e-3f) << name;
    }
  }
}

// The colour-blind cues put the keep's health on its bar as numbers, which follow a blow.
TEST(Comfort, ColourCuesShowTheKeepsHealthAsNumbers) {
  for (const bool cues : {false, true}) {
    SCOPED_TRACE(cues ? "cues" : "none");
    GameFixture game(Board({}, cues ? Comfort::kColourCuesKey : nullptr));
    game.Step(2);
    const Text* number = nullptr;
    for (const auto& o : game.scene().objects())
      if (o->name == "HealthNumberText") number = o->GetComponent<Text>();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->enabled, cues);
    if (!cues) continue;
    const Player& keep = *Game::game->player;
    EXPECT_EQ(number->text,
              std::to_string(keep.curHealth) + " / " + std::to_string(keep.maxHealth));
    Game::game->player->TakeDamage(5);
    game.Step();
    EXPECT_EQ(number->text,
              std::to_string(keep.maxHealth - 5) + " / " + std::to_string(keep.maxHealth));
  }
}

// And a boss's health in percent beside its name, while it lives.
TEST(Comfort, ColourCuesShowTheBossHealthInPercent) {
  for (const bool cues : {false, true}) {
    SCOPED_TRACE(cues ? "cues" : "none");
    auto options = Board({}, cues ? Comfort::kColourCuesKey : nullptr);
    const auto saved = options.prepare;
    options.prepare = [saved](Prefs& p) {
      saved(p);
      p.SetInt("CurrentWave", 8);
    };
    GameFixture game(options);
    const Text* number = nullptr;
    for (int second = 0; second < 20 && !(number && number->gameObject().activeInHierarchy());
         ++second) {
      game.RunFor(1);
      number = game.Get<Text>("BossHealthNumberText");
    }
    ASSERT_NE(number, nullptr) << "a boss walks in on wave 9";
    EXPECT_EQ(number->enabled, cues);
    if (cues) {
      EXPECT_EQ(number->text, "100%");
    }
  }
}

}  // namespace
}  // namespace mf::test
