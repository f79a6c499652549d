#pragma once
// Random: the engine's one seeded generator and the three draws the game uses. The same seed
// gives the same sequence on every machine (the draws are written out here, not left to the
// standard library's distributions).
#include <cstdint>
#include <random>

#include "platform/math.hpp"

namespace mf {

class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : gen_(seed) {}
  void Seed(std::uint32_t seed) { gen_.seed(seed); }

  /// A float uniform in [a, b], both bounds included.
  float Range(float a, float b) {
    const double u = static_cast<double>(gen_()) / 4294967295.0;  // [0, 1]
    return static_cast<float>(a + (static_cast<double>(b) - a) * u);
  }
  /// An integer uniform in [0, n); 0 when n <= 0.
  int Range(int n) {
    if (n <= 0) return 0;
    return static_cast<int>((static_cast<std::uint64_t>(gen_()) * static_cast<std::uint64_t>(n)) >>
                            32);
  }
  /// An integer uniform in [lo, hi), like the engine's integer range; lo when hi <= lo.
  int Range(int lo, int hi) { return hi <= lo ? lo : lo + Range(hi - lo); }
  /// A point uniform inside the unit disc.
  Vector2 insideUnitCircle() {
    for (;;) {
      float x = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f);
      if (x * x + y * y <= 1.0f) return {x, y};
    }
  }

 private:
  std::mt19937 gen_;
};

}  // namespace mf
