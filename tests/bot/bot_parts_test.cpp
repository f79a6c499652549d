// The bot's own parts: reading short numbers, the finger's look before it lifts, and the rule
// that the bot sees the game only through the engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "battle/game.hpp"
#include "board/game_controller.hpp"
#include "board/slot.hpp"
#include "bot/game_names.hpp"
#include "bot/keep_watch.hpp"
#include "bot/pointer_hand.hpp"
#include "bot/save_watch.hpp"
#include "bot/short_number.hpp"
#include "content/ui_kit.hpp"
#include "economy/currency_manager.hpp"
#include "economy/level_manager.hpp"
#include "rewards/drop_reward_manager.hpp"
#include "rewards/free_reward_manager.hpp"
#include "support/scene_fixture.hpp"

namespace mf {
namespace {

using bot::KeepWatch;
using bot::ShortNumber;

// The diary of danger, fed as a run would feed it: health glances, clears and falls.
TEST(KeepWatch, CountsADipThatHeldAsACloseCallAndAFallAsNone) {
  KeepWatch w;
  w.Health(0.9f, 12, 1.0);
  w.Health(0.2f, 12, 1.5);  // a dip ...
  w.Health(0.1f, 12, 1.6);
  w.Cleared();  // ... that held through the clear: one close call, dated at its start
  w.Health(0.2f, 14, 2.0);
  w.Health(0.8f, 14, 2.1);  // a shield upgrade lifted it back: another
  w.Health(0.1f, 16, 3.0);
  w.Fell(16);  // this one fell: no close call
  w.Cleared();
  EXPECT_EQ(w.closeCalls(), 2);
  EXPECT_EQ(w.closeCallWaves(), (std::vector<int>{12, 14}));
  EXPECT_EQ(w.closeCallMinutes(), (std::vector<double>{1.5, 2.0}));
  EXPECT_EQ(w.deathWaves(), (std::vector<int>{16}));
}

TEST(KeepWatch, ARunOfFallsIsOnOneWaveUntilAClearEndsIt) {
  struct Case {
    const char* events;  // digits: a fall on wave 10 × the digit; 'c': a clear
    int longest;
  };
  const Case cases[] = {
      {"", 0}, {"1", 1}, {"111", 3}, {"11c1", 2}, {"1122", 2}, {"12221c1", 3},
  };
  for (const Case& c : cases) {
    KeepWatch w;
    for (const char* e = c.events; *e; ++e) {
      if (*e == 'c')
        w.Cleared();
      else
        w.Fell(10 * (*e - '0'));
    }
    EXPECT_EQ(w.longestDeathRun(), c.longest) << c.events;
  }
}

TEST(KeepWatch, TheLongestFrozenStretchRunsFromTheFirstLookWithoutAMove) {
  KeepWatch w;
  w.Board(true, 0);
  w.Board(false, 1);
  w.Board(false, 3.5);
  w.Board(true, 4);  // a move again: 2.5 minutes frozen
  w.Board(false, 10);
  w.Board(false, 11);
  EXPECT_DOUBLE_EQ(w.longestFrozenMinutes(), 2.5);
}

TEST(ShortNumber, ReadsTheRangeATextStandsFor) {
  struct Case {
    const char* text;
    bool valid;
    std::int64_t low, high;
  };
  const Case cases[] = {
      {"950", true, 950, 950},
      {"0", true, 0, 0},
      {"1K", true, 1000, 1999},
      {"12K", true, 12000, 12999},
      {"999K", true, 999000, 999999},
      {"3M", true, 3000000, 3999999},
      {"2B", true, 2000000000, 2999999999LL},
      {"7Qu", true, 7000000000000000000LL, 7000000000000000000LL + 999999999999999999LL},
      {"-5000", true, -5000, -5000},
      {" 42 ", true, 42, 42},
      {"", false, 0, 0},
      {"N/A", false, 0, 0},
      {"12X", false, 0, 0},
      {"K", false, 0, 0},
      {"-5K", false, 0, 0},
      {"9Ud", false, 0, 0},  // past any 64-bit amount
  };
  for (const Case& c : cases) {
    ShortNumber n = ShortNumber::Parse(c.text);
    EXPECT_EQ(n.valid, c.valid) << c.text;
    if (!c.valid) continue;
    EXPECT_EQ(n.low, c.low) << c.text;
    EXPECT_EQ(n.high, c.high) << c.text;
  }
  EXPECT_TRUE(ShortNumber::Parse("950").exact());
  EXPECT_FALSE(ShortNumber::Parse("1K").exact());
}

// A button under test and a dialog that can open over it, with a button of its own where the
// first one is: the race a player meets when a dialog pops up just as they tap.
struct Taps {
  int under = 0, over = 0;
};

class PointerHandTest : public ::testing::Test {
 protected:
  PointerHandTest()
      : fixture([this](Scene& s) {
          Button& under = content::MakeButton(s, nullptr, "Under", {360, 640}, {200, 100}, "UNDER");
          under.AddListener([this] { ++taps.under; });
          dialog = &content::MakeDialog(s, "Popup", {400, 400});
          Button& over =
              content::MakeButton(s, &dialog->gameObject(), "Over", {0, 0}, {200, 100}, "OVER");
          over.AddListener([this] { ++taps.over; });
          button = &under;
        }),
        hand(fixture.engine.input) {
    fixture.Step();
  }
  // One frame of the bot: the finger moves, then the engine runs the frame.
  void Frame() {
    hand.Step();
    fixture.Step();
  }

  Taps taps;
  Dialog* dialog = nullptr;
  Button* button = nullptr;
  test::SceneFixture fixture;
  bot::PointerHand hand;
};

TEST_F(PointerHandTest, ATapFiresTheControlOnce) {
  hand.TapControl(*button, {360, 640});
  while (hand.busy()) Frame();
  fixture.Step(2);
  EXPECT_EQ(taps.under, 1);
  EXPECT_EQ(taps.over, 0);
}

TEST_F(PointerHandTest, APressTakenByADialogThatJustOpenedIsLetGoWithoutFiring) {
  // Decided on "Under"; the dialog opens before the press reaches the game.
  hand.TapControl(*button, {360, 640});
  hand.Step();
  dialog->Show();
  fixture.Step();  // the press lands on "Over"
  while (hand.busy()) Frame();
  fixture.Step(2);
  EXPECT_EQ(taps.over, 0) << "the finger lifted on a button it never meant to press";
  EXPECT_EQ(taps.under, 0);
}

TEST_F(PointerHandTest, AWorldTapTheUiTookIsLetGoWithoutFiring) {
  dialog->Show();
  hand.TapWorld({360, 640});
  while (hand.busy()) Frame();
  fixture.Step(2);
  EXPECT_EQ(taps.over, 0);
}

TEST_F(PointerHandTest, ADragPressesMovesAndReleasesWhereItWasAimed) {
  hand.Drag({100, 1000}, {300, 1100}, 4);
  int frames = 0;
  Vector2 last;
  bool downSeen = false, upSeen = false;
  while (hand.busy()) {
    Frame();
    ++frames;
    downSeen |= fixture.engine.input.GetMouseButtonDown();
    upSeen |= fixture.engine.input.GetMouseButtonUp();
    last = fixture.engine.input.mousePosition();
  }
  EXPECT_EQ(frames, 6);  // press, four moves, release
  EXPECT_TRUE(downSeen);
  EXPECT_TRUE(upSeen);
  EXPECT_FLOAT_EQ(last.x, 300);
  EXPECT_FLOAT_EQ(last.y, 1100);
}

// The bot spells the store keys it reads itself; a key the game renames would leave its tally
// quietly at zero.
TEST(SaveWatch, ReadsTheKeysTheGameWrites) {
  EXPECT_EQ(bot::SaveWatch::kCoinsKey, CurrencyManager().currencyName);
  EXPECT_EQ(bot::SaveWatch::kWaveKey, Game::kWaveKey);
  EXPECT_EQ(bot::SaveWatch::kLevelKey, LevelManager::kLevelKey);
  EXPECT_EQ(bot::SaveWatch::kPriceKey, GameController::kCostKey);
  EXPECT_EQ(bot::SaveWatch::kPrizeKey, LevelManager::kPrizeKey);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(bot::SaveWatch::kSlotKeys[i], GameController::SlotKey(i));
}

// The names the game's own code reads as well as the bot: a renamed one would leave the bot
// blind to the use slot, the bin, the plane or the boxes. (bot_play_test finds the rest in the
// built scenes.)
TEST(GameNames, AreTheNamesTheGameGives) {
  EXPECT_STREQ(bot::names::kUseSlot, Slot::kUseSlotName);
  EXPECT_STREQ(bot::names::kSlots.back(), Slot::kUseSlotName);
  EXPECT_STREQ(bot::names::kBin, GameController::kBinName);
  EXPECT_STREQ(bot::names::kDropPlane, DropRewardManager::kPlaneName);
  EXPECT_EQ(bot::names::kRewardBoxPicture,
            std::string(FreeRewardManager::kBoxTemplate) + "(Clone)");
}

// The bot plays as a person does: it may know the engine, never the game's classes.
TEST(BotSources, IncludeOnlyTheEngineAndTheBot) {
  const std::filesystem::path dir = std::filesystem::path(MERGEFORT_SOURCE_DIR) / "src" / "bot";
  ASSERT_TRUE(std::filesystem::is_directory(dir));
  const std::regex include(R"(#include\s+"([^"]+)\")");
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string body = text.str();
    for (std::sregex_iterator it(body.begin(), body.end(), include), end; it != end; ++it) {
      const std::string header = (*it)[1];
      EXPECT_TRUE(header.starts_with("bot/") || header.starts_with("platform/"))
          << entry.path().filename() << " includes " << header;
    }
  }
}

}  // namespace
}  // namespace mf
