#pragma once
// EnemyType: the three kinds of enemy. The boss carries one too, which picks its attacks.
#include <cstdint>

namespace mf {

enum class EnemyType : std::int32_t { Knight = 0, Archer = 1, Mage = 2 };

}  // namespace mf
