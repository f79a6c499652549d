#pragma once
// King: the boss, spawned alone on every wave whose number is a multiple of 10. It chases the
// player unit and, once in range, attacks by its type (each attack on its own timer):
//   Knight: melee for damage1 every attack1Rate;
//   Archer: an aimed shot (projectile1Prefab) every attack1Rate;
//   Mage:   an arrow from muzzle1 every attack1Rate and a homing shot from muzzle2 every
//           attack2Rate, both in the same frame when both are due.
// Two thresholds of absolute health harden it once each: at 200 or less attack2Rate becomes 0.5
// and projectile1Speed grows by half; at 100 or less it fires one burst of ten homing shots
// (whatever its type). Both can happen in the same frame. The boss pays no coins itself; its
// kill counts toward the wave reward. Every life, the first and each reuse from the pool,
// begins with BeginLife, so a reused boss has a boss's full health, thresholds and burst again.
#include <string>
#include <vector>

#include "battle/enemy_type.hpp"
#include "battle/foe_numbers.hpp"
#include "platform/collider2d.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/image.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/template.hpp"

namespace mf {

// Its numbers are its template's (set whole by the content); a life changes health and damages.
class King : public Component, public KingNumbers {
 public:
  float maxHealth = 0;
  float attack1Timer = 0;
  float attack2Timer = 0;
  Ref<GameObject> target;
  Ref<Rigidbody2D> rig;
  Ref<SpriteRenderer> sr;
  Template* projectile1Prefab = nullptr;
  Template* projectile2Prefab = nullptr;
  bool hasUpgraded1 = false;
  bool hasUpgraded2 = false;
  Ref<GameObject> muzzle1;  ///< where arrows leave
  Ref<GameObject> muzzle2;  ///< where homing shots leave
  Template* deathParticleEffect = nullptr;
  Ref<Image> HealthBarFill;
  std::vector<Ref<GameObject>> MonsterSkin;
  EnemyType type = EnemyType::Knight;
  /// The boss's name as the HUD shows it over its health bar ("KNIGHT KING").
  std::string title;

  void Start() override;
  void Update() override;
  /// Begins a life of this copy: every value that a life changes comes back from `fresh` (the
  /// template's prototype: rates, shot speeds, timers, both thresholds unspent), then the wave's
  /// `lifeHealth` (also the bar's measure, the bar full) and damages. The wave director calls
  /// it on every boss it takes from the pool.
  void BeginLife(const King& fresh, int lifeHealth, int lifeDamage1, int lifeDamage2);

  /// A hit of `dmg`: lowers the bar by dmg / maxHealth; one that leaves 0 or less kills.
  void TakeDamage(int dmg);
  /// Ten homing shots, 0.05 s apart.
  Routine BurstAttack();
  Routine DamageFlash();

 private:
  void Attack();
  void Shoot();
  void Melee();
  // One step toward the target, from the positions (world) this frame's range test read.
  void ChaseTarget(Vector3 here, Vector3 there);
  void ShootArrow();
  void ShootFollow();
  void Die();
  // An aimed shot of projectile1Prefab placed at `spawnAt`, flying from `aimFrom` toward the
  // target at projectile1Speed.
  void FireAimed(Vector3 spawnAt, Vector3 aimFrom);
};

}  // namespace mf
