#pragma once
// FadeMessageManager: short texts floated over a point of the battlefield (the damage numbers)
// for 1 s of game time. Every call makes its own copy of MessagePrefab under UICanvas; any
// number may show at once. One pass of the manager moves them all each frame.
//
// A message rises at a steady kRisePixels a second and fades out over the last part of its
// life (from kFadeFrom on). Messages never cover each other: a new one whose rectangle would
// meet a message still on screen is moved up (a little to one side, then the other) until it
// meets none. All rise at the same speed, so messages placed apart stay apart.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"
#include "platform/template.hpp"

namespace mf {

class Text;

class FadeMessageManager : public Component {
 public:
  /// Game seconds a message stays.
  static constexpr double kLifeSeconds = 1.0;
  /// Canvas pixels a message rises per game second.
  static constexpr float kRisePixels = 60;
  /// Share of the life after which the message fades, reaching transparent at its end.
  static constexpr float kFadeFrom = 0.4f;

  static inline Ref<FadeMessageManager> Instance;
  /// Parent of every message copy (the canvas root).
  Ref<GameObject> UICanvas;
  /// One message; it or one of its children carries a Text.
  Template* MessagePrefab = nullptr;

  void Awake() override;

  /// Floats `Message` over the world point `Pos` (through the main camera); returns at once.
  void ShowMessage(std::string Message, Vector3 Pos);
  /// Makes the copy at the canvas point `Pos` (or the nearest free place above it) and sets its
  /// first Text, then hands it to the manager's one pass over all messages, which lets it rise
  /// and fade for 1 s of game time and removes it. (Thousands are on screen in a big fight: one
  /// routine each, woken every frame, cost more than the moving itself.)
  Routine Show(std::string Message, Vector3 Pos);

 private:
  // Where a message of `size` wanting to stand at `at` meets no message on screen.
  Vector3 FreePlace(Vector3 at, Vector2 size);
  struct Placed {
    Vector2 center;
    Vector2 size;
  };
  // A message on screen. The pass that moves it belongs to the manager's routines: once they
  // end (the manager hidden, or its routines stopped), the messages it moved stay where they
  // are, in the way of new ones, and a new pass moves only the messages made after it began.
  struct Floating {
    Ref<GameObject> object;
    Ref<Text> label;
    Vector2 start;
    double born;
    float opaque;   // the label's alpha as made
    unsigned pass;  // the run of the pass that moves it
    Placed rect;    // as the pass last left it; a size below 0 for none
  };
  // One frame's moves of every message, in the order they were made, in the routine stage
  // (where each message's own routine would have moved it).
  Routine MoveMessages();
  void MoveAll();
  // The messages' rectangles as last seen. Every message moves each frame, which marks the
  // look stale, so one look serves every message a crowd of hits adds in one physics stage (a
  // hundred, over thousands on screen); a message made since joins at once.
  void LookAtScreen();
  // Files placed_[index] under every grid cell its rectangle touches.
  void File(std::uint32_t index);
  // Some filed rectangle overlaps the one of `size` at `center`.
  bool Taken(Vector2 center, Vector2 size) const;
  std::vector<Floating> messages_;  // in the order they were made
  unsigned pass_ = 0;               // the pass running now, or the last one
  bool passRunning_ = false;
  std::vector<Placed> placed_;  // of the messages on screen
  // placed_ by square cells of a window over the canvas and some way around it, so a placement
  // looks only at the rectangles near it; a rectangle reaching out of the window, too large or
  // far off, is filed apart and tested by every placement.
  std::vector<std::vector<std::uint32_t>> grid_;
  std::vector<std::uint32_t> apart_;
  static constexpr unsigned long long kNotLooked = ~0ull;
  unsigned long long placedFrame_ = kNotLooked;  // the frame placed_ was taken in
};

}  // namespace mf
