#include "board/keyboard_board_cursor.hpp"

#include "board/game_controller.hpp"
#include "board/slot.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/tap_target.hpp"

namespace mf {

namespace {
enum { kDown, kMove, kUp };
}  // namespace

bool KeyboardBoardCursor::IsBoardStop(const GameObject& object) const {
  if (bin && &object == bin.get()) return true;
  if (!board) return false;
  for (const Ref<Slot>& slot : board->slots) {
    if (slot && &slot->gameObject() == &object) return true;
  }
  return false;
}

void KeyboardBoardCursor::FeedAt(const GameObject& stop, int kind) {
  std::optional<Vector2> at = TapPointOf(scene(), stop);
  if (!at) return;
  Input& input = engine().input;
  if (kind == kDown) input.FeedPointerDown(*at, PointerSource::Keys);
  if (kind == kMove) input.FeedPointerMove(*at, PointerSource::Keys);
  if (kind == kUp) input.FeedPointerUp(*at, PointerSource::Keys);
}

bool KeyboardBoardCursor::OnFocusKey(KeyCode key, GameObject* focused) {
  if (!focused || !IsBoardStop(*focused)) return false;
  const bool press = key == KeyCode::Return || key == KeyCode::Space;
  if (press && !holding_) {
    const Slot* slot = focused->GetComponent<Slot>();
    if (slot && slot->state != SlotState::Empty) {
      // The press the pointer would make; the board picks the turret up (or opens the box and
      // picks up what was in it) in this frame's step.
      FeedAt(*focused, kDown);
      holding_ = true;
      origin_ = focused;
    }
    return true;
  }
  if (press) {
    FeedAt(*focused, kMove);
    FeedAt(*focused, kUp);
    holding_ = false;
    return true;
  }
  if ((key == KeyCode::Escape || key == KeyCode::Back) && holding_) {
    // Released over the slot it came from, which the pick-up emptied: it goes back there.
    GameObject& home = origin_ ? *origin_ : *focused;
    FeedAt(home, kMove);
    FeedAt(home, kUp);
    holding_ = false;
    scene().ui().focus().Focus(home);
    return true;
  }
  return false;
}

void KeyboardBoardCursor::OnFocusMoved(GameObject& focused) {
  if (holding_ && IsBoardStop(focused)) FeedAt(focused, kMove);
}

void KeyboardBoardCursor::Update() {
  if (holding_ && !engine().input.GetMouseButton(0)) {
    holding_ = false;
    // A press that the UI took (a dialog came up in the same frame) is still held: let it go.
    engine().input.FeedPointerUp(engine().input.mousePosition(), PointerSource::Keys);
  }
}

}  // namespace mf
