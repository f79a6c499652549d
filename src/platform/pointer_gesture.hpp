#pragma once
// PointerGesture: a finger's tap or drag as the pointer events of successive frames, the one
// shape every player stand-in uses (the headless driver, the playing bot, the test fixture).
//
// A gesture is a press, zero or more moves and a release, one step a frame. Each step puts the
// finger over its point before it presses or lifts there, as a real pointer reports a motion
// before a button, so hover and press always agree on where the finger is.
//
//   PointerGesture drag = PointerGesture::Drag(a, b, 10);
//   while (!drag.done()) { drag.FeedNext(engine.input); engine.Tick(1.0 / 60); }
#include <cstddef>
#include <vector>

#include "platform/math.hpp"

namespace mf {

class Input;

class PointerGesture {
 public:
  enum class Kind { Down, Move, Up };
  struct Step {
    Kind kind;
    Vector2 at;  // canvas pixels
  };

  /// A press and, a frame later, a release at the same point.
  static PointerGesture Tap(Vector2 at);
  /// A press at `from`, `moveFrames` equal moves ending on `to` (at least one), a release there.
  static PointerGesture Drag(Vector2 from, Vector2 to, int moveFrames);

  bool done() const { return next_ >= steps_.size(); }
  /// The step FeedNext would feed; only while !done().
  const Step& next() const { return steps_[next_]; }
  /// Feeds the next step into `input` and moves on. Call once a frame.
  void FeedNext(Input& input) { FeedNext(input, next().at); }
  /// The same, with the step fed at `at` instead (a release moved elsewhere).
  void FeedNext(Input& input, Vector2 at);

  const std::vector<Step>& steps() const { return steps_; }

 private:
  std::vector<Step> steps_;
  std::size_t next_ = 0;
};

}  // namespace mf
