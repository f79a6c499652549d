#pragma once
// FadeMessageManager: short texts floated over a point of the battlefield (the damage numbers)
// for 1 s of game time. Every call makes its own copy of MessagePrefab under UICanvas; any
// number may show at once.
//
// A message rises at a steady kRisePixels a second and fades out over the last part of its
// life (from kFadeFrom on). Messages never cover each other: a new one whose rectangle would
// meet a message still on screen is moved up (a little to one side, then the other) until it
// meets none. All rise at the same speed, so messages placed apart stay apart.
#include <cstdint>
#include <string>
#include <unordered_map>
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
  /// Makes the copy at the canvas point `Pos` (or the nearest free place above it), sets its
  /// first Text, lets it rise and fade for 1 s of game time, removes it.
  Routine Show(std::string Message, Vector3 Pos);

 private:
  // Where a message of `size` wanting to stand at `at` meets no message on screen.
  Vector3 FreePlace(Vector3 at, Vector2 size);
  // The messages' rectangles as last seen. A message moves only in its own routine step,
  // which marks the look stale, so one look serves every message a crowd of hits adds in one
  // physics stage (a hundred, over thousands on screen); a message made since joins at once.
  struct Placed {
    Vector2 center;
    Vector2 size;
  };
  void LookAtScreen();
  // Files placed_[index] under every grid cell its rectangle touches.
  void File(std::uint32_t index);
  // Some filed rectangle overlaps the one of `size` at `center`.
  bool Taken(Vector2 center, Vector2 size) const;
  std::vector<Ref<GameObject>> onScreen_;
  std::vector<Placed> placed_;  // of onScreen_, in its order
  // placed_ by square cells of the canvas, so a placement looks only at the rectangles near it
  // (thousands are on screen in a big fight). Cells emptied by a new look stay, empty.
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> grid_;
  std::vector<std::uint32_t> apart_;  // placed_ too large or too far out for the grid
  static constexpr unsigned long long kNotLooked = ~0ull;
  unsigned long long placedFrame_ = kNotLooked;  // the frame placed_ was taken in
};

}  // namespace mf
