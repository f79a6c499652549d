#pragma once
// Small arithmetic the battle classes share.
//
// 32-bit arithmetic that stops at the bounds instead of wrapping. Health, damage and prices
// grow without limit over a long battle (a reused enemy keeps every wave's bonus, a shield
// price is multiplied at every upgrade); a wrapped value would turn a huge health negative or
// make an upgrade free, so these sums hold at INT32_MAX (or INT32_MIN) instead.
#include <cstdint>
#include <limits>

#include "platform/math.hpp"

namespace mf {

/// `v` brought into the 32-bit range.
constexpr std::int32_t ClampToInt32(long long v) {
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}
constexpr std::int32_t BoundedAdd(std::int32_t a, long long b) {
  // Both fit in 64 bits for any 32-bit a and any b the game passes (products of two int32).
  return ClampToInt32(static_cast<long long>(a) + b);
}
constexpr std::int32_t BoundedMul(std::int32_t a, std::int32_t b) {
  return ClampToInt32(static_cast<long long>(a) * static_cast<long long>(b));
}
inline constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

/// `from` moved straight toward `to` by at most `step` (3D); it lands exactly on `to` when the
/// distance left is no greater than the step.
inline Vector3 MoveTowards(Vector3 from, Vector3 to, float step) {
  const Vector3 delta = to - from;
  const float distance = delta.magnitude();
  if (distance <= step || distance == 0) return to;
  return from + delta / distance * step;
}

}  // namespace mf
