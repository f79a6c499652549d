#include "bot/pointer_hand.hpp"

#include <algorithm>

#include "platform/input.hpp"
#include "platform/ui_control.hpp"

namespace mf::bot {

void PointerHand::TapControl(UiControl& control, Vector2 canvas) {
  Clear();
  intended_ = &control;
  forControl_ = true;
  steps_.push_back({Kind::Down, canvas});
  steps_.push_back({Kind::Up, canvas});
}

void PointerHand::TapWorld(Vector2 canvas) {
  Clear();
  steps_.push_back({Kind::Down, canvas});
  steps_.push_back({Kind::Up, canvas});
}

void PointerHand::Drag(Vector2 from, Vector2 to, int moveFrames) {
  Clear();
  moveFrames = std::max(1, moveFrames);
  steps_.push_back({Kind::Down, from});
  for (int i = 1; i <= moveFrames; ++i) {
    steps_.push_back({Kind::Move, from + (to - from) * (static_cast<float>(i) / moveFrames)});
  }
  steps_.push_back({Kind::Up, to});
}

void PointerHand::Step() {
  if (!busy()) return;
  const Event& e = steps_[next_++];
  Vector2 at = e.at;
  if (e.kind == Kind::Up) {
    // The press has been taken by now (this runs a frame after it was fed).
    const bool landed = forControl_ ? intended_ && intended_->pressed() : !input_->pointerOverUi();
    if (!landed) at = kNowhere;
  }
  // A finger is over the point before it presses or lifts there.
  input_->FeedPointerMove(at);
  if (e.kind == Kind::Down) input_->FeedPointerDown(at);
  if (e.kind == Kind::Up) input_->FeedPointerUp(at);
}

void PointerHand::Clear() {
  intended_.reset();
  forControl_ = false;
  steps_.clear();
  next_ = 0;
}

}  // namespace mf::bot
