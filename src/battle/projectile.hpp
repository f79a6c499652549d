#pragma once
// Projectile: every shot of the battle. The shooter takes a copy from the pool, sets `damage`
// and then either the body's velocity (an aimed shot) or `followSpeed` (a homing shot, whose
// template has followPlayer). The shot moves itself and acts on what enters its trigger:
//  - a player-owned shot hurts an object tagged battle_tags::kEnemy (its King component, else
//    its Enemy one) or shoots down a hittable shot tagged kHittableShot, then goes back;
//  - an enemy shot hurts Game::game->player when it touches anything tagged kPlayer.
// Anything else leaves it flying. A shot that `weaves` also drifts from side to side.
//
// Shooters take their shots through Launch: a shot that does not home goes back to the pool
// 3 s after that launch, so every flight, the first or a reused copy's, gets its full 3 s.
// Homing shots have no limit.
#include "platform/collider2d.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"
#include "platform/template.hpp"

namespace mf {

class Scene;

class Projectile : public Component {
 public:
  /// Seconds a shot that does not home flies after each launch.
  static constexpr double kLifeSeconds = 3.0;
  /// World units per second of a weaving shot's sideways drift.
  static constexpr float kWeaveSpeed = 2.0f;

  bool playerOwned = false;
  /// A player-owned shot that touches this one destroys it.
  bool hittable = false;
  /// Homes in on the player unit every frame; no time limit.
  bool followPlayer = false;
  float followSpeed = 0;
  /// Drifts from side to side as it flies (a king's orb).
  bool weaves = false;
  int damage = 0;
  Ref<Rigidbody2D> rig;
  /// The effect shown where this shot has shot another one down (1 s).
  Template* projectileDeathParticle = nullptr;

  /// Takes a copy of `shot` from the scene's pool at `at`, turned `rotation` degrees, and
  /// starts its flight's clock. The shot's component, or nullptr when the template has none
  /// (the copy is then handed straight back). Valid until the shot goes back to the pool.
  static Projectile* Launch(Scene& scene, const Template& shot, Vector3 at, float rotation);

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;

  bool GetStepLeft() const { return stepLeft; }
  float GetStepTimer() const { return stepTimer; }

 private:
  Ref<GameObject> player;  // what a homing shot flies to; taken from Game::game->player
  bool stepLeft = false;
  float stepTimer = 0;
  // While the battle holds: the velocity the shot flies on with afterwards.
  bool holding_ = false;
  Vector2 heldVelocity_;
};

}  // namespace mf
