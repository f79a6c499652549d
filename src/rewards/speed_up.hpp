#pragma once
// The speed-up prize, one routine for both places that hand it out (a drop's claim and the
// prize wheel): the game runs at kSpeedUpScale for kSpeedUpSeconds of real time.
#include <string>

#include "platform/routine.hpp"

namespace mf {

class Engine;

inline constexpr float kSpeedUpScale = 2;
inline constexpr float kSpeedUpSeconds = 10;

/// Sets the time scale to `newTimeScale`, waits `duration` s of real time, then sets it to 1
/// (not to what it was: the first speed-up to end, from a drop or the wheel, ends them all).
/// Run it as a routine of the component that grants it: leaving the scene ends the wait, and
/// the scene load itself puts the scale back to 1.
Routine SpeedUpFor(Engine& engine, float newTimeScale, float duration);

/// What a speed-up is announced with: "Double speed for 10 s!".
std::string SpeedUpNews();

}  // namespace mf
