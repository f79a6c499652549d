#pragma once
// What the battle's units share: an enemy and the boss show one skin at random and walk
// straight at their target; they and the player unit place aimed shots a little ahead of
// themselves and flash red when hit. Enemy, King and Player keep their own operations (Start,
// ChaseTarget, Shoot, DamageFlash) and call these, so they cannot drift apart.
#include <vector>

#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"
#include "platform/sprite_renderer.hpp"

namespace mf {

/// How far ahead (along the unit's up axis) an aimed shot of an enemy, the boss or the player
/// unit appears.
inline constexpr float kMuzzleDistance = 0.7f;
/// Seconds a hit enemy or boss shows red.
inline constexpr double kHitFlashSeconds = 0.03;
/// Seconds the hit player unit shows red: a little longer, so its own hurt reads.
inline constexpr double kUnitHitFlashSeconds = 0.05;

/// Once in the unit's life: one of `skins` switched on, drawn from the game's Random (a draw
/// only when there are skins); `flashed` then points at that skin's sprite, if it has one, so
/// the hit flash reaches the look that shows.
void ShowOneSkin(Component& unit, std::vector<Ref<GameObject>>& skins,
                 Ref<SpriteRenderer>& flashed);

/// One frame of the chase: `unit`, standing at world point `from`, straight toward `to` (its
/// target's world point) by `moveSpeed` times the frame's scaled time, landing on it rather than
/// passing it. The caller passes the positions it has just read for its range test, so a frame
/// reads them through the parents once.
void StepToward(Component& unit, Vector3 from, Vector3 to, float moveSpeed);

/// Where an aimed shot of `unit` appears: kMuzzleDistance ahead of it along its up axis.
Vector3 MuzzlePoint(const Component& unit);

/// Each of `looks` red for `seconds`, then white (not its earlier colour); looks removed
/// meanwhile are skipped.
Routine FlashRed(std::vector<Ref<SpriteRenderer>> looks, double seconds = kHitFlashSeconds);

}  // namespace mf
