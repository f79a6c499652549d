#pragma once
// Player: the battle's shooting and damage-taking unit. One class, two roles:
//  - the active turret: the switched-on Player on the visual of the item in the use slot. Every
//    frame it turns toward the first object tagged battle_tags::kEnemy (the tag query's order, not
//    the nearest) and fires a pooled bullet whenever attackTimer has reached attackRate;
//  - the player unit: the Player the scene links as Game::player. Enemies chase its object,
//    every enemy attack calls TakeDamage on it, the HUD shows its health and the shield panel
//    sets and raises it. Its death loses the battle.
// Sounds play on the AudioSource of the same object, only while the stored "hasSFX" reads 1
// (read at the moment of each sound, so a switch takes effect from the next one).
#include <vector>

#include "platform/audio.hpp"
#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/template.hpp"

namespace mf {

class Player : public Component {
 public:
  int curHealth = 0;
  int maxHealth = 0;
  /// Damage each bullet carries.
  int damage = 0;
  float attackRate = 0;   ///< least seconds between two shots; 0 or less fires every frame
  float attackTimer = 0;  ///< scaled game time since the last shot (grows even when idle)
  float bulletSpeed = 0;  ///< world units per second
  std::vector<const AudioClip*> ShootSFX;
  std::vector<const AudioClip*> GetHitSFX;
  /// The current target's position, from the latest update that found one.
  Vector3 enemyPos;
  Template* bulletPrefab = nullptr;
  Template* deathEffect = nullptr;
  Ref<SpriteRenderer> sr;
  std::vector<Ref<SpriteRenderer>> otherSpriteRenderers;
  /// Index into ShootSFX of the one shot sound this object plays (drawn in the start step).
  int shootSFXNumber = 0;
  /// False: the update only advances attackTimer (the player unit does not aim or move).
  bool isControllable = true;

  void Start() override;
  /// Keeps the unit in view, aims at the first enemy and fires when the timer allows.
  void Update() override;

  /// A hit of `dmg`. A hit that leaves 0 or less kills (Die) and does nothing else; any other
  /// hit lowers curHealth, shakes the camera and the HUD bar, slides the bar down, plays a hit
  /// sound and flashes the sprites. A unit already dying this frame takes no further hits.
  void TakeDamage(int dmg);
  /// Fires one bullet from 0.7 units ahead of the unit's facing toward enemyPos.
  void Shoot();
  /// Health to 0, the HUD bar to 0, the death effect, the lost-game routine, and the unit's
  /// object removed (it is not pooled, so the pool destroys it at the end of the frame).
  void Die();
  /// Sprites red for 0.05 s, then white (white, not their earlier colour).
  Routine DamageFlash();

 private:
  // Keeps the unit inside the view and returns its world position, read once through its
  // parents (again only when it had to be moved).
  Vector3 KeepInView();
};

}  // namespace mf
