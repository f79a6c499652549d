/*
 * Computes centre, scaled size and hit test from the transform on each call, caching nothing.
 */
#include "platform/rect_transform.hpp"

#include <cmath>

#include "platform/game_object.hpp"

namespace mf {

Vector2 RectTransform::center() const {
  return transform().position().xy();
}

Vector2 RectTransform::scaledSize() const {
  Vector3 s = transform().lossyScale();
  // Mirroring makes a scale negative; without fabs Contains would match nothing.
  return {size.x * std::fabs(s.x), size.y * std::fabs(s.y)};
}

bool RectTransform::Contains(Vector2 canvas) const {
  Vector2 c = center(), half = scaledSize() * 0.5f;
  return std::fabs(canvas.x - c.x) <= half.x && std::fabs(canvas.y - c.y) <= half.y;
}

}  // namespace mf
