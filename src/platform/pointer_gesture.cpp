/*
 * Builds a tap or drag as a full list of steps up front, then replays it one step per call through
 * a cursor that only moves forward.
 */
#include "platform/pointer_gesture.hpp"

#include <algorithm>

#include "platform/input.hpp"

namespace mf {

PointerGesture PointerGesture::Tap(Vector2 at) {
  PointerGesture g;
  g.steps_ = {{Kind::Down, at}, {Kind::Up, at}};
  return g;
}

PointerGesture PointerGesture::Drag(Vector2 from, Vector2 to, int moveFrames) {
  PointerGesture g;
  moveFrames = std::max(1, moveFrames);
  g.steps_.push_back({Kind::Down, from});
  // Starts at 1 because the press already covers `from`: x 0 to 8 in 4 moves gives 2, 4, 6, 8.
  for (int i = 1; i <= moveFrames; ++i)
    g.steps_.push_back({Kind::Move, from + (to - from) * (static_cast<float>(i) / moveFrames)});
  g.steps_.push_back({Kind::Up, to});
  return g;
}

void PointerGesture::FeedNext(Input& input, Vector2 at) {
  if (done()) return;
  // Only the kind is read from the step; `at` replaces its stored point for this feed, leaving
  // steps_ unchanged.
  const Kind kind = steps_[next_++].kind;
  input.FeedPointerMove(at);
  if (kind == Kind::Down) input.FeedPointerDown(at);
  if (kind == Kind::Up) input.FeedPointerUp(at);
}

}  // namespace mf
