// Where the battle's dialogs stand: over the battlefield, their controls clear of the board
// (a tap meant for a slot must never close one or take its choice away), their titles inside
// their frames.
#include <string>
#include <vector>

#include "battle/battle_test_support.hpp"
#include "platform/button.hpp"
#include "platform/rect_transform.hpp"
#include "platform/ui_control.hpp"
#include "rewards/new_wave_manager.hpp"

namespace mf::test {
namespace {

// Canvas y grows downward, so standing above the board means a bottom edge of at most 640.
constexpr float kBoardTop = 640;   // canvas y where the board's half begins
constexpr float kPanelFrame = 48;  // the panel art's frame, in canvas pixels

struct DialogCase {
  const char* dialog;
  const char* title;
};
// Each entry pairs a dialog's object name with that of its title, and the test expects a child
// named Panel in each; a new dialog is covered by adding a line.
const DialogCase kDialogs[] = {{"NewWaveDialog", "NewWaveTitle"},
                               {"EndGameScreen", "EndGameTitle"},
                               {"WinScreen", "WinTitle"},
                               {"PauseDialog", "PauseTitle"}};

// Searches depth first, the root included, and returns the first match or null. The callers below
// use the result directly, so the name has to exist.
GameObject* Named(GameObject& root, const std::string& name) {
  if (root.name == name) return &root;
  for (GameObject* child : root.transform().children()) {
    if (GameObject* found = Named(*child, name)) return found;
  }
  return nullptr;
}

// Adds to out without clearing it, and takes buttons whether or not they are active or usable.
void Buttons(GameObject& root, std::vector<GameObject*>& out) {
  if (root.GetComponent<Button>()) out.push_back(&root);
  for (GameObject* child : root.transform().children()) Buttons(*child, out);
}

struct Box {
  float left, top, right, bottom;
};
// Uses the scaled size, so the edges are those seen on the canvas. The object must have a
// RectTransform.
Box BoxOf(const GameObject& o) {
  const RectTransform& r = *o.GetComponent<RectTransform>();
  const Vector2 c = r.center(), half = r.scaledSize() / 2;
  return {c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y};
}

TEST(BattleDialogs, StandOverTheBattlefieldWithTheirTitlesInsideTheirFrames) {
  Battle b;
  for (const DialogCase& c : kDialogs) {
    SCOPED_TRACE(c.dialog);
    GameObject* dialog = nullptr;
    for (const auto& o : b.scene().objects()) {
      if (o->name == c.dialog && o->GetComponent<Dialog>()) dialog = o.get();
    }
    ASSERT_NE(dialog, nullptr);
    const Box panel = BoxOf(*Named(*dialog, "Panel"));
    EXPECT_LE(panel.bottom, kBoardTop);
    std::vector<GameObject*> buttons;
    Buttons(*dialog, buttons);
    // Without this an empty list would let the loop below pass with nothing checked.
    ASSERT_FALSE(buttons.empty());
    for (GameObject* button : buttons) EXPECT_LE(BoxOf(*button).bottom, kBoardTop) << button->name;

    const Box title = BoxOf(*Named(*dialog, c.title));
    // A panel starting at x 100 needs its title at 148 or further right; at the top half the
    // frame, 24 pixels, is enough.
    EXPECT_GE(title.left, panel.left + kPanelFrame);
    EXPECT_LE(title.right, panel.right - kPanelFrame);
    EXPECT_GE(title.top, panel.top + kPanelFrame / 2);
  }
}

TEST(BattleDialogs, TapsMeantForTheBoardLeaveTheWaveDialogAndItsDoublingAlone) {
  Battle b;
  b.game.RunFor(5.2);
  ASSERT_TRUE(b.killWave(40));
  b.game.RunFor(2.1);
  ASSERT_TRUE(NewWaveManager::Instance->dialogShown());
  // Read once the dialog is open, so the reward for the wave itself cannot blur the comparison at
  // the end.
  const int coins = b.coins();
  // Runs through Slot0 to Slot8 and then, as number 9, SlotForUse.
  for (int slot = 0; slot <= 9; ++slot) {
    const Vector2 at = b.game.TapPoint(slot == 9 ? "SlotForUse" : "Slot" + std::to_string(slot));
    b.engine().input.FeedPointerDown(at);
    // A step between press and release lets the game see them in separate frames, as with a real
    // tap.
    b.game.Step();
    b.engine().input.FeedPointerUp(at);
    b.game.Step();
  }
  EXPECT_TRUE(NewWaveManager::Instance->dialogShown());
  EXPECT_TRUE(b.game.Get<Button>("DoubleRewardButton")->interactable);
  EXPECT_EQ(b.coins(), coins);
}

}  // namespace
}  // namespace mf::test
