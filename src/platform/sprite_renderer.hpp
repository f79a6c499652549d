#pragma once
// SpriteRenderer: draws a sprite at its object's transform, tinted by `color`. Sorting: by the
// sorting layer's place in kSortingLayers, then `sortingOrder`, then creation order.
#include <string>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace mf {

class Sprite;

/// Drawing layers of the world, back to front.
inline constexpr const char* kSortingLayers[] = {"Background",  "Default", "Board",  "Units",
                                                 "Projectiles", "Effects", "Carried"};
/// The place of a layer name in kSortingLayers; unknown names count as "Default".
int SortingLayerIndex(const std::string& name);

class SpriteRenderer : public Component {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(const Sprite* s) : sprite(s) {}
  const Sprite* sprite = nullptr;
  Color color = Color::white();
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  bool flipX = false;
  /// A short text drawn in a badge at the sprite's lower-right corner (a turret's level
  /// number); empty for none.
  std::string badge;
};

/// TrailRenderer: a fading trail behind a moving object (the turret's bullet). The front end
/// keeps the trail's points; the model only says how it looks.
class TrailRenderer : public Component {
 public:
  float time = 0.15f;        ///< seconds a point of the trail lasts
  float startWidth = 0.12f;  ///< world units at the head
  float endWidth = 0.0f;
  Color color{1, 0.85f, 0.3f, 0.9f};
  std::string sortingLayerName = "Projectiles";
  int sortingOrder = 0;
  /// Restarts the trail (after the object jumped, e.g. taken from the pool).
  void Clear() { ++clearCount; }
  unsigned clearCount = 0;
};

}  // namespace mf
