#pragma once
// 32-bit arithmetic that stops at the bounds instead of wrapping.
//
// Health, damage, prices, coins and prizes grow without limit over a long game (a reused enemy
// keeps every wave's bonus, a shield price is multiplied at every upgrade, a level-up prize is
// raised by half again each level); a wrapped value would turn a huge health negative or make
// an upgrade free, so these hold at INT32_MAX (or INT32_MIN) instead. Every folder that needs
// such a sum uses these, so a bound means the same thing everywhere.
#include <cstdint>
#include <limits>

namespace mf {

inline constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

/// `v` brought into the 32-bit range.
constexpr std::int32_t ClampToInt32(long long v) {
  if (v > kInt32Max) return kInt32Max;
  if (v < kInt32Min) return kInt32Min;
  return static_cast<std::int32_t>(v);
}

/// `v` truncated toward zero and brought into the 32-bit range; NaN counts as too large, so a
/// broken factor reads as an unaffordable price rather than a free one.
constexpr std::int32_t ClampFloatToInt32(float v) {
  if (!(v < 2147483648.0f)) return kInt32Max;
  if (v < -2147483648.0f) return kInt32Min;
  return static_cast<std::int32_t>(v);
}

constexpr std::int32_t BoundedAdd(std::int32_t a, long long b) {
  // Both fit in 64 bits for any 32-bit a and any b the game passes (products of two int32).
  return ClampToInt32(static_cast<long long>(a) + b);
}

constexpr std::int32_t BoundedMul(std::int32_t a, std::int32_t b) {
  return ClampToInt32(static_cast<long long>(a) * static_cast<long long>(b));
}

}  // namespace mf
