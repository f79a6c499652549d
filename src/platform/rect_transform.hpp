#pragma once
// RectTransform: the size of a screen-space (UI) object; the front end draws an object with
// a RectTransform as UI. A UI object's transform position is
// its centre in canvas pixels (720 × 1280, y down); its size is scaled by the transform's scale.
#include <string>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace mf {

class RectTransform : public Component {
 public:
  RectTransform() = default;
  explicit RectTransform(Vector2 size_) : size(size_) {}
  Vector2 size{100, 100};
  /// A rect placed in the world instead of on the canvas (an enemy's health bar over its
  /// head): position and size are then world units, and it takes no pointer presses.
  bool worldSpace = false;
  /// A world-space rect is drawn after the sprites of this sorting layer (sprite_renderer.hpp)
  /// and before those of the next.
  std::string sortingLayerName = "Effects";

  /// Centre on the canvas.
  Vector2 center() const;
  /// Size on the canvas after the transform's scale.
  Vector2 scaledSize() const;
  bool Contains(Vector2 canvas) const;
};

}  // namespace mf
