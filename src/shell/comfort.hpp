#pragma once
// The comfort settings of the settings dialog, kept in the store as 1 (on) or 0 (off); a missing
// key is off, so a player who never opens the dialog plays the game as it always was.
//
//   reducedMotion  no camera shake, no flash of the merge or the health bar, smaller pops
//   tapToMove      a tap on a turret picks it up, the next tap on a slot puts it there
//   largeText      the HUD's and the dialogs' texts drawn kLargeTextScale times as large
//   colourCues     health and damage told by shape and number as well as by red and green
//
// Each is read where it acts, at the moment it acts, so a switch counts from the next effect.
#include <utility>
#include <vector>

#include "platform/component.hpp"
#include "platform/ref.hpp"
#include "platform/text.hpp"

namespace mf {

class Engine;

struct Comfort {
  static constexpr const char* kReducedMotionKey = "reducedMotion";
  static constexpr const char* kTapToMoveKey = "tapToMove";
  static constexpr const char* kLargeTextKey = "largeText";
  static constexpr const char* kColourCuesKey = "colourCues";
  static constexpr float kLargeTextScale = 1.25f;

  /// Whether the setting under `key` is on (a stored 1).
  static bool On(Engine& engine, const char* key);
  /// Stores the setting and saves at once, as the sound switches do.
  static void Set(Engine& engine, const char* key, bool on);

  static bool ReducedMotion(Engine& engine) { return On(engine, kReducedMotionKey); }
  static bool TapToMove(Engine& engine) { return On(engine, kTapToMoveKey); }
  static bool LargeText(Engine& engine) { return On(engine, kLargeTextKey); }
  static bool ColourCues(Engine& engine) { return On(engine, kColourCuesKey); }
};

/// Keeps the texts of its scene at the size the large-text setting asks for. Apply, on, scales
/// every text the scene holds then (not the symbol of a small square button, which fills it; a
/// one-line text no taller than its box holds); off, it gives back their own size to exactly the
/// texts it scaled. A text made later keeps its own size (the scene makes its texts before Apply).
class TextScale : public Component {
 public:
  /// Sizes the texts for the setting as stored now; may be called at any time.
  void Apply();

 private:
  std::vector<std::pair<Ref<Text>, float>> scaled_;  // each text with its own size
};

}  // namespace mf
