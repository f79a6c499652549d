#include "battle/player.hpp"

#include <cmath>

#include "battle/battle_tags.hpp"
#include "battle/fallen_unit.hpp"
#include "battle/foe_moves.hpp"
#include "battle/game.hpp"
#include "battle/projectile.hpp"
#include "battle/ui.hpp"
#include "platform/camera.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/saturating.hpp"
#include "platform/scene.hpp"
#include "shell/sfx_manager.hpp"

namespace mf {

namespace {
constexpr float kViewMargin = 0.4f;
}  // namespace

void Player::Start() {
  shootSFXNumber = engine().random.Range(static_cast<int>(ShootSFX.size()));
}

Vector3 Player::KeepInView() {
  const Camera* camera = scene().mainCamera();
  if (!camera) return transform().position();
  const float h = camera->orthographicSize;
  const float w = h * camera->aspect;
  // Centred on the world origin, not on the camera: a shaking camera must not push units.
  const Vector3 here = transform().position();
  Vector3 kept = here;
  if (kept.x < kViewMargin - w) {
    kept.x = kViewMargin - w;
  } else if (kept.x > w - kViewMargin) {
    kept.x = w - kViewMargin;
  }
  if (kept.y < kViewMargin - h) {
    kept.y = kViewMargin - h;
  } else if (kept.y > h - kViewMargin) {
    kept.y = h - kViewMargin;
  }
  kept.z = 0;
  // Only write when something changed: a turret sits under its slot, and converting an
  // unchanged world position back to local every frame would only add rounding.
  if (kept == here) return here;
  transform().SetPosition(kept);
  return transform().position();
}

void Player::Update() {
  if (Game::BattleHeld()) return;  // the turret holds its fire with the foes
  attackTimer += engine().time.deltaTime;
  if (!isControllable) return;
  const Vector3 here = KeepInView();

  GameObject* target = scene().FindWithTag(battle_tags::kEnemy);
  if (!target) return;
  const Vector3 there = target->transform().position();
  const Vector2 toTarget{there.x - here.x, there.y - here.y};
  // A target right on the unit gives no direction: the unit keeps its facing.
  if (toTarget.sqrMagnitude() > 0) {
    transform().SetRotation(std::atan2(toTarget.y, toTarget.x) * kRadToDeg - 90.0f);
  }
  enemyPos = there;
  if (attackTimer >= attackRate) {
    attackTimer = 0;
    Shoot();
  }
}

void Player::Shoot() {
  if (!bulletPrefab) return;
  const Vector3 here = transform().position();
  const Vector3 muzzle = MuzzlePoint(*this);
  Projectile* shot = Projectile::Launch(scene(), *bulletPrefab, muzzle, transform().rotation());

  if (SFXManager::EffectsOn(engine()) && shootSFXNumber >= 0 &&
      shootSFXNumber < static_cast<int>(ShootSFX.size()) && ShootSFX[shootSFXNumber]) {
    if (auto* source = gameObject().GetComponent<AudioSource>()) {
      source->PlayOneShot(*ShootSFX[shootSFXNumber]);
    }
  }

  if (!shot) return;
  shot->damage = damage;
  const Vector3 dir = (enemyPos - here).normalized();
  Rigidbody2D* body = shot->rig ? shot->rig.get() : shot->gameObject().GetComponent<Rigidbody2D>();
  if (body) body->velocity = {dir.x * bulletSpeed, dir.y * bulletSpeed};
}

void Player::TakeDamage(int dmg) {
  // The unit's removal waits for the end of the frame; a second blow in the same frame (two
  // shots landing together, a knight striking after a fatal shot) must not die twice.
  if (gameObject().removalPending() || !gameObject().activeInHierarchy()) return;
  if (static_cast<long long>(curHealth) - dmg <= 0) {
    Die();
    return;
  }
  curHealth = BoundedAdd(curHealth, -static_cast<long long>(dmg));

  Ref<Game> director = Game::game;
  if (director) director->StartRoutine(director->ShakeCam(0.1f, 0.1f, 50));
  if (director && director->ui) {
    Ref<UI> hud = director->ui;
    hud->ShakeSlider(0.2f, 0.05f, 30);
    hud->StartRoutine(hud->HealthDown(curHealth));
  }
  if (!GetHitSFX.empty()) {
    auto* source = gameObject().GetComponent<AudioSource>();
    if (source && !source->isPlaying() && SFXManager::EffectsOn(engine())) {
      const AudioClip* clip = GetHitSFX[engine().random.Range(static_cast<int>(GetHitSFX.size()))];
      if (clip) source->PlayOneShot(*clip);
    }
  }
  StartRoutine(DamageFlash());
}

Routine Player::DamageFlash() {
  std::vector<Ref<SpriteRenderer>> looks{sr};
  looks.insert(looks.end(), otherSpriteRenderers.begin(), otherSpriteRenderers.end());
  return FlashRed(std::move(looks), kUnitHitFlashSeconds);
}

void Player::Die() {
  curHealth = 0;
  Ref<Game> director = Game::game;
  if (director && director->ui) {
    Ref<UI> hud = director->ui;
    hud->StartRoutine(hud->HealthDown(0));
  }
  if (deathEffect) {
    GameObject& effect = scene().pool().Spawn(*deathEffect, transform().position(), 0);
    scene().pool().Despawn(effect, kDeathEffectSeconds);
  }
  if (director) director->StartRoutine(director->EndGameTimer());
  // The scene made this object, not the pool: handing it back destroys it, and from the end of
  // this frame Game::player reads none, which stops every enemy.
  scene().pool().Despawn(gameObject());
}

}  // namespace mf
