#pragma once
// What an enemy and the boss both do while alive: show one skin at random, walk straight at
// their target, place aimed shots a little ahead of themselves and flash red when hit. Enemy
// and King keep their own operations (Start, ChaseTarget, Shoot, DamageFlash) and call these,
// so the two cannot drift apart.
#include <vector>

#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"
#include "platform/sprite_renderer.hpp"

namespace mf {

/// How far ahead (along the unit's up axis) an aimed shot of an enemy or the boss appears.
inline constexpr float kMuzzleDistance = 0.7f;
/// Seconds a hit enemy or boss shows red.
inline constexpr double kHitFlashSeconds = 0.03;

/// Once in the unit's life: one of `skins` switched on, drawn from the game's Random (a draw
/// only when there are skins); `flashed` then points at that skin's sprite, if it has one, so
/// the hit flash reaches the look that shows.
void ShowOneSkin(Component& unit, std::vector<Ref<GameObject>>& skins,
                 Ref<SpriteRenderer>& flashed);

/// One frame of the chase: `unit` straight toward `target` by `moveSpeed` times the frame's
/// scaled time, landing on it rather than passing it.
void StepToward(Component& unit, const GameObject& target, float moveSpeed);

/// `look` red for kHitFlashSeconds, then white (not its earlier colour).
Routine FlashRed(Ref<SpriteRenderer> look);

}  // namespace mf
