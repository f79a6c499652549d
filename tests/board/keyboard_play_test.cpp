// The game played with keys only: from the menu into the battle, buying, carrying and merging
// turrets with the board cursor, and the dialogs that come up on the way.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "board/board_helpers.hpp"
#include "platform/focus_navigator.hpp"
#include "platform/ui_control.hpp"
#include "platform/ui_system.hpp"

namespace mf::test {
namespace {

std::string Focused(GameFixture& game) {
  GameObject* f = game.scene().ui().focus().focused();
  return f ? f->name : "";
}

// Walks the outline to the stop named `name` with the arrow keys, as a player looking at the
// screen would: the way the target lies furthest, or the other way when that led back to a stop
// already passed.
void WalkTo(GameFixture& game, const std::string& name) {
  std::set<std::string> passed{Focused(game)};
  bool otherWay = false;
  for (int step = 0; step < 12 && Focused(game) != name; ++step) {
    const auto from = game.scene().ui().focus().outline();
    ASSERT_TRUE(from) << "no focus shown on the way to " << name;
    const Vector2 at{from->x + from->w / 2, from->y + from->h / 2};
    const Vector2 d = game.TapPoint(name) - at;
    if ((std::fabs(d.y) >= std::fabs(d.x)) != otherWay) {
      game.Key(d.y < 0 ? KeyCode::Up : KeyCode::Down);
    } else {
      game.Key(d.x < 0 ? KeyCode::Left : KeyCode::Right);
    }
    otherWay = !passed.insert(Focused(game)).second;
  }
  ASSERT_EQ(Focused(game), name) << "the arrows do not reach " << name;
}

// Closes every dialog that shows with Return on its focused control, counting them.
int CloseDialogs(GameFixture& game) {
  int closed = 0;
  while (game.scene().ui().shownDialog() && closed < 5) {
    game.Key(KeyCode::Return);
    ++closed;
  }
  return closed;
}

TEST(KeyboardPlay, MenuToBattleBuyMergeAndFireWithKeysOnly) {
  GameFixture::Options menu;
  menu.scene = "Menu";
  menu.tuning.prices.startingBalance = 100 + 121;  // two turrets to merge
  GameFixture g(menu);
  g.Step();
  g.Key(KeyCode::Down);
  ASSERT_EQ(Focused(g), "PlayButton");
  g.Key(KeyCode::Return);
  g.RunFor(6);
  ASSERT_EQ(g.engine.scenes().activeName(), "Game");

  g.Key(KeyCode::Down);
  EXPECT_EQ(Focused(g), "SlotForUse") << "the stop nearest the middle of the screen";
  WalkTo(g, "BuyButton");
  g.Key(KeyCode::Return);
  g.Key(KeyCode::Return);
  ASSERT_EQ(BoardContents().size(), 2u) << "two turrets bought";
  int a = BoardContents().begin()->first, b = BoardContents().rbegin()->first;

  WalkTo(g, SlotName(a));
  g.Key(KeyCode::Return);
  EXPECT_TRUE(Board().carryingItem) << "Return on a turret picks it up";
  WalkTo(g, SlotName(b));
  g.Key(KeyCode::Return);
  EXPECT_EQ(BoardContents(), (std::map<int, int>{{b, 1}})) << "dropped on its twin: merged";
  EXPECT_EQ(StoredBoard(g.store()), (std::map<int, int>{{b, 1}}));
  EXPECT_EQ(g.store().GetInt("XP", 0), 10);
  EXPECT_NE(g.store().GetString("itemsUnlocked").find("Turret02"), std::string::npos);

  // The new turret's dialog took the focus; Return on its OK closes it, and any other that
  // waited its turn; the focus comes back to the board where it was.
  ASSERT_NE(g.scene().ui().shownDialog(), nullptr);
  EXPECT_EQ(Focused(g), "NewUnlockedCloseButton");
  EXPECT_GE(CloseDialogs(g), 1);
  EXPECT_FALSE(g.engine.quitRequested());
  EXPECT_EQ(Focused(g), SlotName(b));

  g.Key(KeyCode::Return);
  WalkTo(g, "SlotForUse");
  g.Key(KeyCode::Return);
  EXPECT_EQ(StoredBoard(g.store()), (std::map<int, int>{{kUseSlot, 1}})) << "into the use slot";
}

// A saved board: a level-1 turret in Slot0, a level-3 one in Slot1.
GameFixture::Options TwoTurrets() {
  return With(SavedGame({{0, 0}, {1, 2}}));
}

TEST(KeyboardPlay, ACarryStaysOnTheBoardEscapePutsItBackAndTheBinTakesIt) {
  GameFixture game(TwoTurrets());
  game.Step();
  game.Key(KeyCode::Down);
  WalkTo(game, "Slot2");
  game.Key(KeyCode::Return);
  EXPECT_FALSE(Board().carryingItem) << "Return on an empty slot picks nothing up";

  WalkTo(game, "Slot0");
  game.Key(KeyCode::Return);
  ASSERT_TRUE(Board().carryingItem);
  for (int i = 0; i < 4; ++i) game.Key(KeyCode::Right);
  EXPECT_EQ(Focused(game), "Slot2") << "while carrying, the buy control is no stop";
  game.Key(KeyCode::Escape);
  EXPECT_FALSE(game.engine.quitRequested()) << "the Escape that put it back does not quit";
  EXPECT_EQ(BoardContents(), (std::map<int, int>{{0, 0}, {1, 2}}));
  EXPECT_EQ(Focused(game), "Slot0") << "the outline goes back with it";

  // Onto the unequal turret: back where it came from, as a drag there would.
  game.Key(KeyCode::Return);
  game.Key(KeyCode::Right);
  game.Key(KeyCode::Return);
  EXPECT_EQ(BoardContents(), (std::map<int, int>{{0, 0}, {1, 2}}));

  WalkTo(game, "Slot1");
  game.Key(KeyCode::Return);
  WalkTo(game, "Destroy");
  game.Key(KeyCode::Return);
  EXPECT_EQ(StoredBoard(game.store()), (std::map<int, int>{{0, 0}})) << "binned";
  game.Key(KeyCode::Right);
  game.Key(KeyCode::Right);
  EXPECT_NE(Focused(game), "Slot6") << "no carry: the focus goes on past the board";
}

TEST(KeyboardPlay, EscapeWithNoDialogQuitsAsInTheBattleAndClosesOneFirst) {
  GameFixture game(TwoTurrets());
  game.Tap("SettingsButton");
  ASSERT_TRUE(game.Find("SettingsDialog"));
  game.Key(KeyCode::Escape);
  EXPECT_FALSE(game.Find("SettingsDialog")) << "Escape closes the dialog on top";
  EXPECT_FALSE(game.engine.quitRequested());
  game.Key(KeyCode::Escape);
  EXPECT_TRUE(game.engine.quitRequested());
}

TEST(KeyboardPlay, ADialogThatOpensMidCarryTakesTheFocusAndTheCarryGoesOnAfter) {
  GameFixture game(With(SavedGame({{0, 0}, {1, 0}})));
  game.Step();
  game.Key(KeyCode::Down);
  WalkTo(game, "Slot0");
  game.Key(KeyCode::Return);
  game.Key(KeyCode::Right);
  ASSERT_EQ(Focused(game), "Slot1");
  Dialog* settings = nullptr;
  for (const auto& o : game.scene().objects()) {
    if (o->name == "SettingsDialog") settings = o->GetComponent<Dialog>();
  }
  ASSERT_NE(settings, nullptr);
  settings->Show();
  game.Step();
  EXPECT_EQ(Focused(game), "SettingsCloseButton");
  EXPECT_TRUE(Board().carryingItem) << "the turret stays in hand behind the dialog";
  game.Key(KeyCode::Return);
  EXPECT_FALSE(settings->shown());
  EXPECT_EQ(Focused(game), "Slot1") << "back on the board where the carry was";
  game.Key(KeyCode::Return);
  EXPECT_EQ(StoredBoard(game.store()), (std::map<int, int>{{1, 1}}));
}

TEST(KeyboardPlay, ReturnOnARewardBoxOpensItWithItsTurretInHand) {
  GameFixture game(TwoTurrets());
  game.Step();
  PlaceBox(game, 4);
  game.Key(KeyCode::Down);
  WalkTo(game, "Slot4");
  game.Key(KeyCode::Return);
  ASSERT_TRUE(Board().carryingItem) << "opened, and its turret came up as a press does";
  WalkTo(game, "Slot0");
  game.Key(KeyCode::Return);
  EXPECT_EQ(StoredBoard(game.store()), (std::map<int, int>{{0, 1}, {1, 2}})) << "merged";
}

Dialog* Shown(GameFixture& game) {
  return game.scene().ui().shownDialog();
}

TEST(KeyboardPlay, TheWavesDialogAndTheWheelWithKeysOnly) {
  GameFixture game(With(SavedGame({{kUseSlot, 4}})));
  game.Step();
  game.Key(KeyCode::Down);
  for (int i = 0; i < 120 && !Shown(game); ++i) game.RunFor(1);
  ASSERT_NE(Shown(game), nullptr) << "the first wave is cleared";
  ASSERT_EQ(Shown(game)->gameObject().name, "NewWaveDialog");
  game.Step();
  EXPECT_EQ(Focused(game), "NewWaveCloseButton") << "the dialog starts on its close";
  const int before = game.store().GetInt("Coins", 0);
  game.Key(KeyCode::Up);
  ASSERT_EQ(Focused(game), "DoubleRewardButton");
  game.Key(KeyCode::Return);
  EXPECT_GT(game.store().GetInt("Coins", 0), before) << "doubled";
  EXPECT_EQ(Focused(game), "NewWaveCloseButton") << "the used (greyed) control is passed over";
  game.Key(KeyCode::Return);
  EXPECT_EQ(Shown(game), nullptr);

  WalkTo(game, "WheelButton");
  game.Key(KeyCode::Return);
  ASSERT_NE(Shown(game), nullptr);
  EXPECT_EQ(Focused(game), "SpinButton");
  game.Key(KeyCode::Return);
  game.RunFor(8);
  EXPECT_GT(game.store().GetInt("wheelReadyIn", 0), 0) << "the free spin was used";
  game.Key(KeyCode::Escape);
  EXPECT_EQ(Shown(game), nullptr);
  EXPECT_EQ(Focused(game), "WheelButton");
}

}  // namespace
}  // namespace mf::test
