/*
 * Holds one queued gesture and feeds it event by event, deciding at the release whether the press
 * reached its target. Starting a new gesture discards the old one.
 */
#include "bot/pointer_hand.hpp"

#include "platform/input.hpp"
#include "platform/ui_control.hpp"

namespace mf::bot {

void PointerHand::TapControl(UiControl& control, Vector2 canvas) {
  Clear();
  intended_ = &control;
  forControl_ = true;
  gesture_ = PointerGesture::Tap(canvas);
}

void PointerHand::TapWorld(Vector2 canvas) {
  Clear();
  gesture_ = PointerGesture::Tap(canvas);
}

void PointerHand::Drag(Vector2 from, Vector2 to, int moveFrames) {
  Clear();
  gesture_ = PointerGesture::Drag(from, to, moveFrames);
}

void PointerHand::Step() {
  if (!busy()) return;
  Vector2 at = gesture_.next().at;
  // Only the release can be redirected; the events before it go to their planned points. A null
  // `intended_` counts as a miss.
  if (gesture_.next().kind == PointerGesture::Kind::Up) {
    // The press has been taken by now (this runs a frame after it was fed).
    const bool landed = forControl_ ? intended_ && intended_->pressed() : !input_->pointerOverUi();
    if (!landed) at = kNowhere;
  }
  gesture_.FeedNext(*input_, at);
}

void PointerHand::Clear() {
  intended_.reset();
  forControl_ = false;
  gesture_ = {};
}

}  // namespace mf::bot
