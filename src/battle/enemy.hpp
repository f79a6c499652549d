#pragma once
// Enemy: a knight, archer or mage. The wave director takes it from the pool near a spawn
// point, adds the wave's bonus to its health and damage and points it at the player unit; from
// then on it walks straight to its target, attacks at its own rate once within attackRange
// (knights strike, archers fire aimed shots, mages homing ones), and takes damage from the
// player's shots. Its death counts a kill, leaves the wave's list and hands it back to the pool.
//
// Every life, the first and each one after the pool hands the copy out again, begins with
// BeginLife: the template's health and damage plus that wave's bonus, a full bar measured
// against that life's health. Only the skin chosen in the first life stays.
// Once the player unit is gone, every enemy switches its body off and stands still.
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

// Its numbers are its template's (set whole by the content); a life changes health and damage.
class Enemy : public Component, public EnemyNumbers {
 public:
  EnemyType type = EnemyType::Knight;
  Ref<GameObject> target;
  Ref<Rigidbody2D> rig;
  /// The sprite that flashes when hit. With skins, the start step points it at the skin shown.
  Ref<SpriteRenderer> sr;
  Template* projectilePrefab = nullptr;
  Template* deathParticleEffect = nullptr;
  Ref<Image> HealthBarFill;
  /// Alternative looks; the start step shows one of them.
  std::vector<Ref<GameObject>> MonsterSkin;

  /// Once in the object's life: maxHealth from health, a full bar, one skin shown.
  void Start() override;
  /// Begins a life of this copy: `lifeHealth` and `lifeDamage` (the template's values plus the
  /// wave's bonus), the bar full and measured against `lifeHealth`, the attack timer and the
  /// flash colour as new. The wave director calls it on every copy it takes from the pool.
  void BeginLife(int lifeHealth, int lifeDamage);
  void Update() override;

  /// A blow of `dmg` from a player-owned shot. A blow that leaves 0 or less kills and pays
  /// `dmg` coins (not the health left); every blow floats its number and shakes the camera.
  void TakeDamage(int dmg);
  /// Red for 0.03 s, then white.
  Routine DamageFlash();

  float GetMaxHealth() const { return maxHealth; }
  float GetAttackTimer() const { return attackTimer; }

 private:
  // One step toward the target, from the positions (world) this frame's range test read.
  void ChaseTarget(Vector3 here, Vector3 there);
  void Attack();
  void Shoot();
  void Melee();
  void Die();

  float maxHealth = 0;
  float attackTimer = 0;
};

}  // namespace mf
