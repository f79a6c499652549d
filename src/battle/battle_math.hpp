#pragma once
// Small geometry the battle classes share. Bounded 32-bit sums live in platform/saturating.hpp.
#include "platform/math.hpp"

namespace mf {

/// `from` moved straight toward `to` by at most `step` (3D); it lands exactly on `to` when the
/// distance left is no greater than the step.
inline Vector3 MoveTowards(Vector3 from, Vector3 to, float step) {
  const Vector3 delta = to - from;
  const float distance = delta.magnitude();
  if (distance <= step || distance == 0) return to;
  return from + delta / distance * step;
}

}  // namespace mf
