// Picking up, carrying and dropping items on the real board, as a player does it.
#include <gtest/gtest.h>

#include <optional>

#include "battle/player.hpp"
#include "board/board_helpers.hpp"
#include "board/board_looks.hpp"
#include "board/utils.hpp"
#include "economy/level_manager.hpp"
#include "platform/collider2d.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/toast.hpp"

namespace mf::test {
namespace {

// A world point that no shape covers: the gap between two columns of the grid.
constexpr Vector2 kBareGround{0.8f, -4.75f};

// Puts the reward box's template in a test's hands, to be passed to Slot::CreateItem. A box can
// then appear in a chosen slot at a chosen moment of a drag.
Template& RewardBox(GameFixture& game) {
  Template* box = game.engine.resources.Load<Template>("Prefabs/RewardBox");
  EXPECT_NE(box, nullptr);
  return *box;
}

// The tests read this before and after a drop and compare the difference, so the XP a save starts
// with does not matter.
int Xp() {
  return LevelManager::Instance->CurrentXP;
}

// While an item is carried, memory and store differ on purpose: the slot is already Empty, yet its
// stored key still holds the id. The release then has to bring the two back in step.
TEST(Drag, PressPicksTheItemUpAndAReleaseOnItsOwnSlotPutsItBack) {
  GameFixture game(With(SavedGame({{0, 2}})));
  game.Step();
  game.Press("Slot0");

  ASSERT_TRUE(Board().carryingItem);
  const ItemInfo& carried = *Board().carryingItem;
  EXPECT_EQ(carried.slotId, 0);
  EXPECT_EQ(carried.itemId, 2);
  EXPECT_EQ(carried.transform().localScale, Vector3(2, 2, 2));
  // A turret in the hand must not act as the active one, so its Player component is off for the
  // whole carry.
  EXPECT_FALSE(carried.visualRenderer->GetComponent<Player>()->enabled);
  EXPECT_EQ(SlotAt(0).state, SlotState::Empty);
  EXPECT_EQ(game.store().GetInt("Slot_0", 99), 2);  // stored where it goes back to

  game.Release("Slot0");
  game.Step();
  EXPECT_EQ(BoardContents(), (std::map<int, int>{{0, 2}}));
  EXPECT_EQ(StoredBoard(game.store()), (std::map<int, int>{{0, 2}}));
  EXPECT_FALSE(Board().carryingItem);
}

// One drag that starts on Slot0, so `board` needs an item there. When `at` is set it decides the
// release point and `to` is ignored. `after` is checked against both the live board and the store.
struct DropCase {
  const char* what;
  std::map<int, int> board;
  std::string to;             // a tap name, or "" for `at`
  std::optional<Vector2> at;  // a world point
  std::map<int, int> after;
  int xpGained;
};

class Drop : public ::testing::TestWithParam<DropCase> {};

TEST_P(Drop, LeavesTheBoardAsAPlayerExpects) {
  const DropCase& c = GetParam();
  GameFixture game(With(SavedGame(c.board)));
  game.Step();
  // If a collider covered the point, the release would hit it and the case would no longer show
  // what a drop on nothing does.
  if (c.at) {
    ASSERT_EQ(game.scene().physics().OverlapPoint(*c.at), nullptr) << "the point must be bare";
  }
  const int xp = Xp();

  game.Press("Slot0");
  if (c.at) {
    game.MoveTo(*c.at);
    game.ReleaseAt(*c.at);
  } else {
    game.Release(c.to);
  }
  game.Step();

  EXPECT_EQ(BoardContents(), c.after);
  EXPECT_EQ(StoredBoard(game.store()), c.after);
  EXPECT_EQ(Xp() - xp, c.xpGained);
  // The log line and the XP must agree: a case with xpGained 0 also proves that no merge was
  // logged.
  EXPECT_EQ(game.log().Contains("merged"), c.xpGained > 0);
  EXPECT_FALSE(Board().carryingItem);
}

// In "merge", level 2 dropped on level 2 leaves one level 3 in Slot1, an empty Slot0 and 10 XP. In
// "other id", 2 dropped on 4 changes nothing. The use slot merges by the same rule, 1 and 1 giving
// 2, for the same 10 XP.
INSTANTIATE_TEST_SUITE_P(
    Board, Drop,
    ::testing::Values(
        DropCase{"place", {{0, 2}}, "Slot1", {}, {{1, 2}}, 0},
        DropCase{"merge", {{0, 2}, {1, 2}}, "Slot1", {}, {{1, 3}}, 10},
        DropCase{"other id", {{0, 2}, {1, 4}}, "Slot1", {}, {{0, 2}, {1, 4}}, 0},
        DropCase{"bare ground", {{0, 2}}, "", kBareGround, {{0, 2}}, 0},
        DropCase{"destroy", {{0, 2}, {1, 5}}, "Destroy", {}, {{1, 5}}, 0},
        DropCase{
            "merge in use slot", {{0, 1}, {kUseSlot, 1}}, "SlotForUse", {}, {{kUseSlot, 2}}, 10}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter's name, so "bare
      // ground" becomes "bare_ground".
      std::string name = info.param.what;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

// Differs from the bare ground case in that the release does find a collider here, but one whose
// object is not a slot. The item must go back to Slot0 all the same.
TEST(Drag, AShapeThatIsNoSlotSendsTheItemBack) {
  GameFixture game(With(SavedGame({{0, 2}})));
  GameObject& rock = game.scene().CreateObject("Rock");
  rock.transform().localPosition = Vector3(kBareGround.x, kBareGround.y, 0);
  rock.AddComponent<Collider2D>().radius = 0.04f;
  game.Step();

  game.Press("Slot0");
  game.Release("Rock");
  EXPECT_EQ(BoardContents(), (std::map<int, int>{{0, 2}}));
}

TEST(Drag, TwoItemsOfTheLastLevelAreNotMergedAndTheToastSaysSo) {
  const int last = 14;
  GameFixture game(With(SavedGame({{0, last}, {1, last}})));
  game.Step();
  // Ids run from 0, so 15 items make 14 the last. If the item list grows, this stops the test
  // before it drags two turrets that could still merge.
  ASSERT_EQ(Utils::ItemCount(), last + 1);

  game.Drag("Slot0", "Slot1");
  EXPECT_EQ(BoardContents(), (std::map<int, int>{{0, last}, {1, last}}));
  EXPECT_EQ(Toast::Of(game.scene()).message(), "You've merged to the maximum upgrade of Turret");
  EXPECT_FALSE(game.log().Contains("merged"));
}

TEST(Drag, TheCarriedCopyFollowsAtAPaceSetByTheControllersPlace) {
  GameFixture game(With(SavedGame({{4, 0}})));
  game.Step();
  game.Press("Slot4");
  const Vector3 start = Board().carryingItem->transform().position();

  // With the pointer on the controller itself the step is (all but) zero: the copy stays put.
  const Vector3 controller = Board().transform().position();
  game.MoveTo(controller.xy());
  game.Step(10);
  EXPECT_LT(Vector3::Distance(Board().carryingItem->transform().position(), start), 1e-3f);

  // Anywhere else it closes in and lands on the pointer.
  const Vector2 goal{-2, -6};
  game.MoveTo(goal);
  // Read straight after MoveTo, with no Step between: the first move alone must already bring the
  // copy nearer to the goal.
  const Vector3 once = Board().carryingItem->transform().position();
  EXPECT_LT(Vector3::Distance(once, goal), Vector3::Distance(start, goal));
  game.Step(30);
  // The copy has to arrive at _target exactly, not just approach it. _target itself is held to the
  // pointer's world point only within a small tolerance.
  EXPECT_EQ(Board().carryingItem->transform().position(), Board()._target);
  EXPECT_LT(Vector3::Distance(Board()._target, goal), 1e-4f);
}

TEST(Drag, MarkersLightUpOnSlotsWithTheCarriedPictureOnly) {
  GameFixture game(With(SavedGame({{0, 2}, {1, 2}, {2, 5}, {3, 2}})));
  game.Step();
  // Child 0 of each slot is its marker. The map covers all ten slots, so a marker that is lit by
  // mistake fails the comparison too.
  auto lit = [] {
    std::map<int, bool> out;
    for (int i = 0; i < 10; ++i) out[i] = SlotAt(i).transform().GetChild(0).activeSelf();
    return out;
  };
  auto only = [](std::initializer_list<int> on) {
    std::map<int, bool> out;
    for (int i = 0; i < 10; ++i) out[i] = false;
    for (int i : on) out[i] = true;
    return out;
  };
  EXPECT_EQ(lit(), only({}));

  game.Press("Slot0");
  // Slot0 is left out although its item has the same picture: the press emptied it. Slot2 holds
  // level 5 and stays dark.
  EXPECT_EQ(lit(), only({1, 3}));

  // Pictures are compared, not ids: give the level-5 item the carried picture.
  SpriteRenderer* carried = Board().carryingItem->visualRenderer->GetComponent<SpriteRenderer>();
  // Only the sprite changes, the id stays 5. The marker must light on the next frame, which shows
  // that the comparison goes on during the carry and is not made once at the press.
  SlotAt(2).currentItem->visualRenderer->GetComponent<SpriteRenderer>()->sprite = carried->sprite;
  game.Step();
  EXPECT_EQ(lit(), only({1, 2, 3}));

  game.Release("Slot0");
  game.Step();
  EXPECT_EQ(lit(), only({}));

  // The next carry lights them again.
  game.Press("Slot3");
  // Slot2 still wears the borrowed sprite, so it lights along with 0 and 1, while Slot3 is now the
  // emptied one.
  EXPECT_EQ(lit(), only({0, 1, 2}));
  game.Release("Slot3");
  game.Step();
  EXPECT_EQ(lit(), only({}));
}

TEST(Looks, OnlyTheUseSlotsTurretIsDrawnInFullColourWhereverTurretsMove) {
  GameFixture game(With(SavedGame({{0, 2}, {1, 2}, {kUseSlot, 3}})));
  game.Step();
  const BoardLooks& looks = *game.scene().FindObjectOfType<BoardLooks>();
  auto tints = [] {
    std::map<int, Color> out;
    for (int i = 0; i < 10; ++i) {
      // Empty slots get no entry, so comparing the maps checks where the turrets stand as well as
      // their colours.
      if (SlotAt(i).state != SlotState::Full) continue;
      out[i] = SlotAt(i).currentItem->visualRenderer->GetComponent<SpriteRenderer>()->color;
    }
    return out;
  };
  const Color wait = looks.waitingTint, full = Color::white();
  EXPECT_EQ(tints(), (std::map<int, Color>{{0, wait}, {1, wait}, {kUseSlot, full}}));

  game.Drag("SlotForUse", "Slot5");  // the firing turret steps down and waits
  game.Step();
  EXPECT_EQ(tints(), (std::map<int, Color>{{0, wait}, {1, wait}, {5, wait}}));
  game.Drag("Slot0", "SlotForUse");  // a waiting one takes its place and fires
  game.Step();
  EXPECT_EQ(tints(), (std::map<int, Color>{{1, wait}, {5, wait}, {kUseSlot, full}}));
}

struct BoxCase {
  const char* what;
  int carried;  // id carried from Slot0 onto the box in Slot4; −1: press the box
  std::map<int, int> after;
  int xpGained;
};

class RewardBoxOpening : public ::testing::TestWithParam<BoxCase> {};

// The box is put straight into Slot4 after the game has started, since a saved board can only name
// turret levels here. It is then either pressed or met by a turret dragged from Slot0.
TEST_P(RewardBoxOpening, TurnsTheBoxIntoALevelZeroTurret) {
  const BoxCase& c = GetParam();
  std::map<int, int> board;
  if (c.carried >= 0) board[0] = c.carried;
  GameFixture game(With(SavedGame(board)));
  game.Step();
  Board().GetSlotById(4)->CreateItem(RewardBox(game));
  game.Step();
  const int xp = Xp();

  if (c.carried < 0) {
    game.Press("Slot4");
    // Opened and picked up at once: the player holds the new turret.
    ASSERT_TRUE(Board().carryingItem);
    EXPECT_EQ(Board().carryingItem->itemId, 0);
    EXPECT_EQ(SlotAt(4).state, SlotState::Empty);
    game.Release("Slot4");
  } else {
    game.Drag("Slot0", "Slot4");
  }
  game.Step();
  EXPECT_EQ(BoardContents(), c.after);
  EXPECT_EQ(StoredBoard(game.store()), c.after);
  EXPECT_EQ(Xp() - xp, c.xpGained);
  EXPECT_FALSE(Board().carryingItem);
}

// The box counts as a level-0 turret when something is dropped on it. A carried 0 merges with it
// into level 1 for 10 XP. A carried 3 does not match, so it returns to Slot0, but the box is
// opened and leaves a 0 in Slot4.
INSTANTIATE_TEST_SUITE_P(Board, RewardBoxOpening,
                         ::testing::Values(BoxCase{"pressed", -1, {{4, 0}}, 0},
                                           BoxCase{"met_by_level_zero", 0, {{4, 1}}, 10},
                                           BoxCase{"met_by_level_three", 3, {{0, 3}, {4, 0}}, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(Drag, AnItemWhoseSlotWasTakenDuringTheDragGoesToAFreeSlot) {
  GameFixture game(With(SavedGame({{0, 6}})));
  game.Step();
  game.Press("Slot0");
  Board().GetSlotById(0)->CreateItem(RewardBox(game));  // the chest's box lands in the gap
  game.MoveTo(kBareGround);
  game.ReleaseAt(kBareGround);
  game.Step();

  // BoardContents reports an unopened box as id 0, just like a level-0 turret, so the visual's
  // name is what proves that the box is still a box.
  EXPECT_TRUE(SlotAt(0).currentItem->visualRenderer->name.find("Reward") != std::string::npos);
  EXPECT_EQ(BoardContents(), (std::map<int, int>{{0, 0}, {1, 6}}));
}

TEST(Drag, OnAFullBoardTheCarriedTurretTakesTheBoxsPlace) {
  std::map<int, int> full;
  // Slot0 gets level 6, odd slots 3 and even slots 1. No other turret matches the carried 6, so a
  // merge cannot explain the result.
  for (int i = 0; i < 10; ++i) full[i] = i == 0 ? 6 : 1 + (i % 2) * 2;
  GameFixture game(With(SavedGame(full)));
  game.Step();
  game.Press("Slot0");
  // The press freed the only gap on the board and the box fills it again, which leaves the carried
  // turret no free slot to fall back to.
  Board().GetSlotById(0)->CreateItem(RewardBox(game));
  game.MoveTo(kBareGround);
  game.ReleaseAt(kBareGround);
  game.Step();

  EXPECT_EQ(BoardContents(), full);
  // The box's objects are gone, not left behind the turret.
  EXPECT_EQ(SlotAt(0).transform().childCount(), 2);  // the marker and the turret
}

TEST(UseSlot, OnlyTheSlotNamedExactlySlotForUseSwitchesItsTurretOn) {
  GameFixture game(With(SavedGame({{0, 3}, {1, 3}, {2, 3}, {kUseSlot, 3}})));
  // Two near misses, a trailing space and lower case, are set before the first Step here. Slot2
  // keeps its ordinary name for comparison.
  game.Find("Slot0")->name = "SlotForUse ";
  game.Find("Slot1")->name = "slotforuse";
  game.Step();
  auto on = [](int i) {
    return SlotAt(i).currentItem->visualRenderer->GetComponent<Player>()->enabled;
  };
  EXPECT_FALSE(on(0));
  EXPECT_FALSE(on(1));
  EXPECT_FALSE(on(2));
  EXPECT_TRUE(on(kUseSlot));

  // Picking the active turret up removes it; a box (no turret) in the use slot is just shown.
  game.Press("SlotForUse");
  game.Release("Destroy");
  game.Step();
  EXPECT_EQ(IdIn(kUseSlot), -1);
  Board().GetSlotById(kUseSlot)->CreateItem(RewardBox(game));
  game.Step(2);
  EXPECT_EQ(SlotAt(kUseSlot).state, SlotState::Full);
}

TEST(SlotModel, GrabbingEmptiesAtOnceWhileTheObjectLastsToTheEndOfTheFrame) {
  GameFixture game(With(SavedGame({{5, 1}})));
  game.Step();
  Slot& slot = SlotAt(5);
  // A Ref turns false once its object is gone, which lets the test watch the lifetime of an item
  // that the slot no longer points at.
  Ref<Item> first = slot.currentItem;

  slot.CreateItem(2);  // on a full slot: the earlier item stays, the slot points at the new one
  EXPECT_TRUE(first);
  EXPECT_EQ(slot.currentItem->id, 2);
  EXPECT_NE(slot.currentItem.get(), first.get());

  // The slot holds id 2, so receiving 2 logs a merge and receiving 7 logs a push back. Neither
  // call replaces the current item, whose id is still 2 afterwards.
  slot.ReceiveItem(2);
  slot.ReceiveItem(7);
  EXPECT_TRUE(game.log().Contains("Merged"));
  EXPECT_TRUE(game.log().Contains("Push back"));
  EXPECT_EQ(slot.currentItem->id, 2);

  Ref<Item> second = slot.currentItem;
  slot.ItemGrabbed();
  EXPECT_EQ(slot.state, SlotState::Empty);
  EXPECT_TRUE(second);  // present until the frame ends
  game.Step();
  EXPECT_FALSE(second);
  // Grabbing removes only the item the slot pointed at; the earlier one, displaced by CreateItem,
  // outlives it.
  EXPECT_TRUE(first);
}

}  // namespace
}  // namespace mf::test
