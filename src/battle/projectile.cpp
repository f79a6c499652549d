#include "battle/projectile.hpp"

#include "battle/battle_math.hpp"
#include "battle/battle_tags.hpp"
#include "battle/enemy.hpp"
#include "battle/game.hpp"
#include "battle/king.hpp"
#include "battle/player.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "platform/sprite_renderer.hpp"

namespace mf {

namespace {
constexpr double kShotDownEffectSeconds = 1.0;
}  // namespace

Projectile* Projectile::Launch(Scene& scene, const Template& shot, Vector3 at, float rotation) {
  ObjectPool& pool = scene.pool();
  GameObject& object = pool.Spawn(shot, at, rotation);
  Projectile* projectile = object.GetComponent<Projectile>();
  if (!projectile) {
    pool.Despawn(object);
    return nullptr;
  }
  // The pool drops a delayed release when the copy comes back early (a hit) and goes out again,
  // so this limit belongs to this flight alone.
  if (!projectile->followPlayer) pool.Despawn(object, kLifeSeconds);
  projectile->holding_ = false;  // a hold of its last life is not this one's
  return projectile;
}

void Projectile::Start() {
  if (auto* trail = gameObject().GetComponent<TrailRenderer>()) trail->sortingLayerName = "Enemy";
}

void Projectile::Update() {
  // Held, a shot stops where it is and flies on as it was when the hold ends.
  const bool held = Game::BattleHeld();
  if (held || holding_) {
    Rigidbody2D* body = rig ? rig.get() : gameObject().GetComponent<Rigidbody2D>();
    if (held) {
      if (!holding_ && body) heldVelocity_ = body->velocity;
      if (body) body->velocity = {0, 0};
      holding_ = true;
      return;
    }
    if (body) body->velocity = heldVelocity_;
    holding_ = false;
  }
  const float dt = engine().time.deltaTime;
  Transform& t = transform();
  if (followPlayer) {
    if (player) {
      t.SetPosition(MoveTowards(t.position(), player->transform().position(), followSpeed * dt));
    } else {
      // Found this frame, followed from the next.
      Ref<Game> director = Game::game;
      if (director && director->player) player = &director->player->gameObject();
    }
  }
  if (weaves) {
    if (stepTimer <= 0) {
      stepTimer = engine().random.Range(0.5f, 1.0f);
      stepLeft = !stepLeft;
    }
    stepTimer -= dt;
    const Vector2 side = t.right() * (kWeaveSpeed * dt);
    t.SetPosition(stepLeft ? t.position() + Vector3(side) : t.position() - Vector3(side));
  }
}

void Projectile::OnTriggerEnter2D(Collider2D& other) {
  GameObject& hit = other.gameObject();
  ObjectPool& pool = scene().pool();
  if (playerOwned) {
    if (hit.tag == battle_tags::kEnemy) {
      if (auto* king = hit.GetComponent<King>()) {
        king->TakeDamage(damage);
      } else if (auto* enemy = hit.GetComponent<Enemy>()) {
        enemy->TakeDamage(damage);
      }
      pool.Despawn(gameObject());
    } else if (hit.tag == battle_tags::kHittableShot) {
      auto* shot = hit.GetComponent<Projectile>();
      if (!shot || !shot->hittable) return;
      const Vector3 where = hit.transform().position();
      pool.Despawn(hit);
      if (projectileDeathParticle) {
        GameObject& effect = pool.Spawn(*projectileDeathParticle, where, 0);
        pool.Despawn(effect, kShotDownEffectSeconds);
      }
      pool.Despawn(gameObject());
    }
    return;
  }
  if (hit.tag == battle_tags::kPlayer) {
    Ref<Game> director = Game::game;
    if (director && director->player) director->player->TakeDamage(damage);
    pool.Despawn(gameObject());
  }
}

}  // namespace mf
