#pragma once
// KeyboardBoardCursor: the board played with keys (or a gamepad). The focus outline is the
// cursor: it moves over the ten slots and the bin like any focus stop. Return (Space, a
// gamepad's A) on a slot with a turret picks it up, the arrows carry it from stop to stop, and
// Return drops it there: a merge, a move, the bin or a way back, decided by GameController
// exactly as for a drag, because the cursor drives the same pointer (a press at the slot, moves
// to each stop, the release at the last). Escape puts the turret back where it came from.
// While a turret is carried the focus stays on the board's stops; a dialog that opens meanwhile
// takes the focus as usual, and the carry goes on once it is closed.
//
// Return on an empty slot or on the bin with nothing carried does nothing. A person's own press
// meanwhile wins: a carry that the pointer ended is over for the cursor too.
#include "platform/focus_key_handler.hpp"
#include "platform/ref.hpp"

namespace mf {

class GameController;

class KeyboardBoardCursor : public FocusKeyHandler {
 public:
  /// The board whose slots are stops; the bin (the object named "Destroy").
  Ref<GameController> board;
  Ref<GameObject> bin;

  bool OnFocusKey(KeyCode key, GameObject* focused) override;
  void OnFocusMoved(GameObject& focused) override;
  bool holding() const override { return holding_; }
  bool AcceptsStop(const GameObject& stop) const override { return IsBoardStop(stop); }
  /// Ends a carry that the pointer's release (a person's) ended first.
  void Update() override;

  /// A slot of the board, or the bin.
  bool IsBoardStop(const GameObject& object) const;

 private:
  void FeedAt(const GameObject& stop, int kind);
  bool holding_ = false;
  Ref<GameObject> origin_;
};

}  // namespace mf
