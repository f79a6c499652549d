// The first-run guide: one hint at a time for a new player, each gone once it is done, never in
// the way of a press, and remembered in the store.
#include "board/first_run_guide.hpp"

#include <gtest/gtest.h>

#include "battle/game.hpp"
#include "battle/player.hpp"
#include "board/board_helpers.hpp"
#include "platform/image.hpp"
#include "platform/rect_transform.hpp"
#include "platform/text.hpp"
#include "platform/ui_control.hpp"

namespace mf::test {
namespace {

using Step = FirstRunGuide::Step;

FirstRunGuide& Guide(GameFixture& game) {
  return *game.Get<FirstRunGuide>("FirstRunGuide");
}

// The line the player reads, or "" while the guide shows nothing.
std::string Line(GameFixture& game) {
  GameObject* text = game.Find("GuideText");  // only found while shown
  return text ? text->GetComponent<Text>()->text : "";
}

int StoredStep(GameFixture& game) {
  return game.store().GetInt(FirstRunGuide::kPrefKey, -1);
}

// The slot of the grid (not the use slot) holding a turret, or −1.
int TurretOutsideUse() {
  for (int i = 0; i < kUseSlot; ++i) {
    if (IdIn(i) >= 0) return i;
  }
  return -1;
}

TEST(Guide, WalksANewPlayerThroughTheBoardOneStepAtATime) {
  GameFixture game(With(SavedGame({}, {{"Coins", 1000}})));
  game.Step();
  EXPECT_EQ(Line(game), "Tap BUY to get a turret");
  EXPECT_EQ(StoredStep(game), 0);

  game.Tap("BuyButton");
  game.Step();
  if (IdIn(kUseSlot) < 0) {  // the turret lands on a random slot; the use slot skips a step
    EXPECT_EQ(Line(game), "Drag it onto the FIRES slot");
    EXPECT_EQ(StoredStep(game), 1);
    game.Drag(SlotName(TurretOutsideUse()), "SlotForUse");
  }
  EXPECT_EQ(Line(game), "Buy another turret");
  EXPECT_EQ(StoredStep(game), 2);

  game.Tap("BuyButton");
  game.Step();
  EXPECT_EQ(Line(game), "Drop a turret on its twin to merge");
  game.Drag(SlotName(TurretOutsideUse()), "SlotForUse");
  EXPECT_EQ(IdIn(kUseSlot), 1);
  game.Tap("NewUnlockedCloseButton");

  // The box step waits for the chest's box, hidden.
  EXPECT_EQ(Guide(game).step(), Step::OpenBox);
  EXPECT_EQ(Line(game), "");
  PlaceBox(game, 4);
  game.Step();
  EXPECT_EQ(Line(game), "Tap the gift box to open it");
  game.Tap("Slot4");
  game.Step();
  EXPECT_EQ(Guide(game).step(), Step::Done);
  EXPECT_EQ(Line(game), "");
  EXPECT_EQ(StoredStep(game), 5);
  EXPECT_FALSE(game.Find("GuideHand"));
}

// The guide's pictures take no presses and open no dialog: a tap through the hand lands on
// what is under it.
TEST(Guide, NeverStandsInTheWayOfAPress) {
  GameFixture game(With(SavedGame({}, {{"Coins", 1000}})));
  game.RunFor(0.5);
  ASSERT_NE(game.Find("GuideHand"), nullptr);
  EXPECT_FALSE(game.scene().ui().AnyDialogOpen());
  for (const char* part : {"GuideHand", "GuidePlate", "GuideText", "GuideTurret"}) {
    GameObject* o = game.scene().Find(part);
    ASSERT_NE(o, nullptr) << part;
    EXPECT_EQ(o->GetComponent<UiControl>(), nullptr) << part << " takes presses";
  }
  // The hand over the buy control: a press where both are shown still buys.
  const RectTransform& hand = *game.Get<RectTransform>("GuideHand");
  const RectTransform& buy = *game.Get<RectTransform>("BuyButton");
  const Vector2 h0 = hand.center() - hand.scaledSize() / 2,
                h1 = hand.center() + hand.scaledSize() / 2;
  const Vector2 b0 = buy.center() - buy.scaledSize() / 2, b1 = buy.center() + buy.scaledSize() / 2;
  const Vector2 lo{std::max(h0.x, b0.x), std::max(h0.y, b0.y)};
  const Vector2 hi{std::min(h1.x, b1.x), std::min(h1.y, b1.y)};
  ASSERT_TRUE(lo.x < hi.x && lo.y < hi.y) << "the hand points at the buy control";
  const Vector2 both = (lo + hi) / 2;
  game.engine.input.FeedPointerDown(both);
  game.Step();
  game.engine.input.FeedPointerUp(both);
  game.Step();
  EXPECT_EQ(BoardContents().size(), 1u);
}

// A save that already holds a game starts past the steps it has done.
struct SavedCase {
  const char* name;
  std::map<int, int> board;
  std::map<std::string, int> ints;
  Step step;
  const char* line;  // what the player reads then
};

class GuideOnASave : public ::testing::TestWithParam<SavedCase> {};

TEST_P(GuideOnASave, StartsAtTheFirstStepNotYetDone) {
  GameFixture game(With(SavedGame(GetParam().board, GetParam().ints)));
  game.Step(2);
  EXPECT_EQ(Guide(game).step(), GetParam().step);
  EXPECT_EQ(Line(game), GetParam().line);
  EXPECT_EQ(StoredStep(game), static_cast<int>(GetParam().step));
}

INSTANTIATE_TEST_SUITE_P(
    Board, GuideOnASave,
    ::testing::Values(
        SavedCase{"FreshStore", {}, {}, Step::Buy, "Tap BUY to get a turret"},
        SavedCase{"TurretInTheGrid", {{5, 0}}, {}, Step::UseSlot, "Drag it onto the FIRES slot"},
        SavedCase{"TurretFiring", {{kUseSlot, 0}}, {}, Step::BuyAnother, "Buy another turret"},
        SavedCase{"APairToMerge",
                  {{kUseSlot, 0}, {2, 0}},
                  {},
                  Step::Merge,
                  "Drop a turret on its twin to merge"},
        // Merged before: only the box is left, and it waits for one.
        SavedCase{"MergedBefore", {{kUseSlot, 1}}, {{"XP", 30}}, Step::OpenBox, ""},
        // Bought before and sold off: the hint to drag has nothing to drag, so it points at BUY.
        SavedCase{
            "CoinsSpentBoardEmpty", {}, {{"Cost", 121}}, Step::UseSlot, "Tap BUY to get a turret"},
        SavedCase{"AWaveCleared", {}, {{"CurrentWave", 3}}, Step::BuyAnother, "Buy another turret"},
        // A stored step goes on from there, also over an empty board.
        SavedCase{"StoredStep", {}, {{"guideStep", 3}}, Step::Merge, "Buy another turret"},
        SavedCase{"Finished", {}, {{"guideStep", 5}}, Step::Done, ""},
        SavedCase{"BeyondTheEnd", {}, {{"guideStep", 40}}, Step::Done, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A turret the player carries is still the player's: the line it is being carried for stays
// while it is on its way (it does not send the player back to buy one).
TEST(Guide, ACarriedTurretKeepsItsStepsLine) {
  struct Case {
    std::map<int, int> board;
    int carried;
    const char* line;
  };
  for (const Case& c :
       {Case{{{0, 0}}, 0, "Drag it onto the FIRES slot"},
        Case{{{0, 0}, {1, 0}, {kUseSlot, 2}}, 0, "Drop a turret on its twin to merge"}}) {
    SCOPED_TRACE(c.line);
    GameFixture game(With(SavedGame(c.board, {})));
    game.Step(2);
    ASSERT_EQ(Line(game), c.line);
    const Vector2 from = game.TapPoint(SlotName(c.carried));
    const Vector2 to = game.TapPoint("SlotForUse");
    game.engine.input.FeedPointerDown(from);
    game.Step();
    ASSERT_TRUE(Board().carryingItem);
    for (int f = 1; f <= 6; ++f) {  // halfway to the use slot, in steps
      game.engine.input.FeedPointerMove(from + (to - from) * (f / 12.0f));
      game.Step();
      EXPECT_EQ(Line(game), c.line) << "frame " << f;
    }
    game.engine.input.FeedPointerUp(from);
    game.Step();
  }
}

TEST(Guide, ProgressOutlivesTheGameAndAFinishedGuideNeverReturns) {
  TempDir dir;
  {
    GameFixture game(With(SavedGame({}, {{"Coins", 1000}}), dir.path()));
    game.Step();
    game.Tap("BuyButton");
    game.Step();
    EXPECT_GE(StoredStep(game), 1);
    game.engine.Shutdown();  // a normal quit
  }
  {
    GameFixture game(With(nullptr, dir.path()));
    game.Step();
    EXPECT_GE(static_cast<int>(Guide(game).step()), 1);
    EXPECT_NE(Line(game), "Tap BUY to get a turret");
    game.store().SetInt(FirstRunGuide::kPrefKey, 5);
    game.engine.Shutdown();
  }
  {
    // An empty board again (the turrets gone): a finished guide stays finished.
    GameFixture game(With(
        [](Prefs& p) {
          for (int i = 0; i < 10; ++i) p.SetInt("Slot_" + std::to_string(i), -1);
        },
        dir.path()));
    game.RunFor(1);
    EXPECT_EQ(Guide(game).step(), Step::Done);
    EXPECT_EQ(Line(game), "");
  }
}

// The shield is taught when it is needed: the first time the keep falls below half, the hand
// taps the shield's upgrade button, over whatever step was showing, until the call is answered;
// then never again, not in this run nor the next.
TEST(Guide, TeachesTheShieldTheFirstTimeTheKeepFallsBelowHalf) {
  const char* kShieldLine = "Tap the shield to refill the keep";
  struct Case {
    const char* what;
    int guideStep;
    const char* lineBefore;  // what the guide showed before, and shows again after
  };
  for (Case c : {Case{"a finished guide", 5, ""},
                 Case{"in the middle of the steps", 0, "Tap BUY to get a turret"}}) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    {
      GameFixture game(
          With(SavedGame({}, {{"Coins", 5000}, {"guideStep", c.guideStep}}), dir.path()));
      game.Step(2);
      Player& keep = *Game::game->player;
      keep.TakeDamage(500);  // at half: not yet
      game.Step(2);
      EXPECT_EQ(Line(game), c.lineBefore);
      keep.TakeDamage(1);
      game.Step(2);
      EXPECT_TRUE(Guide(game).teachingShield());
      EXPECT_EQ(Line(game), kShieldLine);
      // The hand presses on the shield's upgrade button.
      const RectTransform& hand = *game.Get<RectTransform>("GuideHand");
      const RectTransform& button = *game.Get<RectTransform>("ShieldUpgradeButton");
      EXPECT_LT(Vector2::Distance(hand.center(), button.center()), button.size.x / 2);
      game.Tap("ShieldUpgradeButton");  // followed: the keep is full at 1600
      game.Step();
      EXPECT_FALSE(Guide(game).teachingShield());
      EXPECT_EQ(Line(game), c.lineBefore);
      EXPECT_EQ(game.store().GetInt(FirstRunGuide::kShieldKey, 0), 1);
      keep.TakeDamage(1000);
      game.Step(2);
      EXPECT_EQ(Line(game), c.lineBefore);
      game.engine.Shutdown();
    }
    GameFixture again(With(nullptr, dir.path()));
    again.Step(2);
    Game::game->player->TakeDamage(900);
    again.Step(2);
    EXPECT_FALSE(Guide(again).teachingShield());
  }
}

// A lesson the player lets pass (the keep falls, or the battle moves on to another wave) counts
// as given.
TEST(Guide, TheShieldLessonEndsWithTheKeepsFall) {
  GameFixture game(With(SavedGame({}, {{"guideStep", 5}})));
  game.Step(2);
  Game::game->player->TakeDamage(600);
  game.Step(2);
  EXPECT_TRUE(Guide(game).teachingShield());
  Game::game->player->TakeDamage(600);
  game.Step(2);
  EXPECT_FALSE(Guide(game).teachingShield());
  EXPECT_EQ(Line(game), "");
  EXPECT_EQ(game.store().GetInt(FirstRunGuide::kShieldKey, 0), 1);
}

}  // namespace
}  // namespace mf::test
