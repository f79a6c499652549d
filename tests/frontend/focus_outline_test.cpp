// The keyboard focus as a player sees it: a bright ring round the focused slot or control, on
// the dark board and on a dialog's panel alike, and nothing of it for a pointer's player.
#include <gtest/gtest.h>

#include "frontend/picture.hpp"
#include "platform/focus_navigator.hpp"
#include "platform/ui_control.hpp"
#include "support/game_fixture.hpp"

namespace mf::test {
namespace {

bool Bright(Rgba c) {
  return c.r > 200 && c.g > 180 && c.b < 120;
}

// The share of the ring's pixels (the band 4 to 9 pixels outside the focused rect) in the bright
// outline colour.
double RingShare(const Picture& p, const ScreenRect& r) {
  const int x0 = int(r.x) - 8, y0 = int(r.y) - 8, x1 = int(r.x + r.w) + 8, y1 = int(r.y + r.h) + 8;
  const double top = p.Share(x0, y0, x1, y0 + 3, Bright);
  const double bottom = p.Share(x0, y1 - 3, x1, y1, Bright);
  const double left = p.Share(x0, y0, x0 + 3, y1, Bright);
  const double right = p.Share(x1 - 3, y0, x1, y1, Bright);
  return std::min({top, bottom, left, right});
}

TEST(FocusOutline, ARingShowsRoundTheFocusedSlotAndTheFocusedDialogControl) {
  GameFixture game;
  game.Step();
  Picture plain = Shoot(game.engine, "focus_none");
  game.Key(KeyCode::Down);
  game.Key(KeyCode::Down);  // from the use slot to the middle of the grid's first row
  const auto slot = game.scene().ui().focus().outline();
  ASSERT_TRUE(slot);
  ASSERT_EQ(game.scene().ui().focus().focused()->name, "Slot1");
  Picture onBoard = Shoot(game.engine, "focus_slot");
  EXPECT_GT(RingShare(onBoard, *slot), 0.9);
  EXPECT_LT(RingShare(plain, *slot), 0.2) << "no ring before a key";

  game.Tap("SettingsButton");
  game.Key(KeyCode::Down);  // the tap hid the outline: a key shows it again, in the dialog
  const auto button = game.scene().ui().focus().outline();
  ASSERT_TRUE(button);
  EXPECT_EQ(game.scene().ui().focus().focused()->name, "SettingsCloseButton");
  Picture onDialog = Shoot(game.engine, "focus_dialog");
  EXPECT_GT(RingShare(onDialog, *button), 0.9) << "drawn over the dialog, not dimmed by it";
}

}  // namespace
}  // namespace mf::test
