#pragma once
// What an enemy and the boss both do as they fall: leave the director's list of living
// enemies, leave a death effect behind for two seconds, and go back to the object pool.
// The kill count and any voice are the caller's, after this.
#include "platform/component.hpp"

namespace mf {

class Template;

/// Seconds a death effect stays before it goes back to the pool.
inline constexpr double kDeathEffectSeconds = 2.0;

void LeaveTheField(Component& unit, Template* deathEffect);

}  // namespace mf
