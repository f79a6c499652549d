#pragma once
// The tags the battle reads, set by the content that makes the objects that carry them.
namespace mf::battle_tags {

/// Enemies and kings: the player's shots hurt them, the player unit turns toward them.
inline constexpr const char* kEnemy = "Enemy";
/// The player unit: the foes' shots hurt it.
inline constexpr const char* kPlayer = "Player";
/// A foe's shot the player's shots can shoot down (its Projectile is hittable).
inline constexpr const char* kHittableShot = "Projectile";

}  // namespace mf::battle_tags
