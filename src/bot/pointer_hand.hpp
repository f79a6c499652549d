#pragma once
// PointerHand: the bot's finger. It turns a tap or a drag into the pointer events a person's
// finger makes, and feeds them to the engine's input one frame at a time, so every gesture
// reaches the game through the same input stage as a real press.
//
// Points are canvas pixels (720 × 1280, y down). A tap is a press and, one frame later, a
// release at the same point; a drag presses, moves over `moveFrames` frames and releases.
//
// The game can change between the decision and the press (a dialog opens in the same frame),
// so the hand looks before it lifts, as a person does: a press meant for a control that ended
// on something else, or a press meant for the world that the UI took, is released away from
// everything (off the canvas), where no button fires and a carried turret goes back.
#include "platform/math.hpp"
#include "platform/pointer_gesture.hpp"
#include "platform/ref.hpp"

namespace mf {
class Input;
class UiControl;
}  // namespace mf

namespace mf::bot {

class PointerHand {
 public:
  explicit PointerHand(Input& input) : input_(&input) {}

  /// Queues a tap on the control `control`, at `canvas` (its centre).
  void TapControl(UiControl& control, Vector2 canvas);
  /// Queues a tap on the world (a slot, the drop plane) at `canvas`.
  void TapWorld(Vector2 canvas);
  /// Queues a press on the world at `from`, a move to `to` in `moveFrames` equal steps, and a
  /// release there.
  void Drag(Vector2 from, Vector2 to, int moveFrames = 4);
  /// Where a release that must reach nothing goes.
  static constexpr Vector2 kNowhere{-50, -50};

  /// Feeds the next queued event (one frame's worth). Call once a frame.
  void Step();
  /// A gesture is under way (events still to feed).
  bool busy() const { return !gesture_.done(); }
  /// Forgets the rest of the gesture (the scene changed under it; the engine dropped the
  /// held pointer with it).
  void Clear();

 private:
  Input* input_;
  Ref<UiControl> intended_;  // the control a tap is meant for
  bool forControl_ = false;  // false: the gesture is meant for the world
  PointerGesture gesture_;
};

}  // namespace mf::bot
