/*
 * Runs a regular foe through its pooled life: each frame it walks toward its target or, once in
 * range, attacks when its timer has reached the rate. Damage arrives through TakeDamage, which
 * lowers health or calls Die, and Die takes the object off the director's list and back to the
 * pool. Game::game links it to the rest of the battle, giving it the player unit, the hold, the
 * kill count and the camera shake. A reused copy needs BeginLife before it fights, because health,
 * damage and timer still hold what the last life left.
 */
#include "battle/enemy.hpp"

#include <algorithm>
#include <string>

#include "battle/fallen_unit.hpp"
#include "battle/flying_coins.hpp"
#include "battle/foe_moves.hpp"
#include "battle/game.hpp"
#include "battle/player.hpp"
#include "battle/projectile.hpp"
#include "economy/currency_manager.hpp"
#include "platform/engine.hpp"
#include "platform/saturating.hpp"
#include "platform/scene.hpp"
#include "shell/sfx_manager.hpp"

namespace mf {

void Enemy::Start() {
  maxHealth = static_cast<float>(health);
  if (HealthBarFill) HealthBarFill->SetFillAmount(1);
  ShowOneSkin(*this, MonsterSkin, sr);
}

void Enemy::BeginLife(int lifeHealth, int lifeDamage) {
  health = lifeHealth;
  damage = lifeDamage;
  maxHealth = static_cast<float>(lifeHealth);
  attackTimer = 0;
  if (HealthBarFill) HealthBarFill->SetFillAmount(1);
  // A blow's flash can be cut short by the killing blow, which hands the copy back red.
  if (sr) sr->color = Color::white();
}

void Enemy::Update() {
  if (Game::BattleHeld()) return;  // stands, its attack's count held
  // The timer runs while the foe walks as well, so one that arrives after attackRate seconds
  // attacks in its first frame within range.
  attackTimer += engine().time.deltaTime;
  if (!target) {
    Ref<Game> director = Game::game;
    if (director && director->player) {
      target = &director->player->gameObject();
    } else if (rig) {
      rig->simulated = false;
    }
    return;
  }
  const Vector3 here = transform().position();
  const Vector3 there = target->transform().position();
  if (Vector3::Distance(here, there) > attackRange) {
    ChaseTarget(here, there);
  } else if (attackTimer >= attackRate) {
    // Set to zero, not lowered by attackRate: with a rate of 1.0, a timer at 1.3 gives one attack
    // and the extra 0.3 is dropped.
    attackTimer = 0;
    Attack();
  }
}

void Enemy::ChaseTarget(Vector3 here, Vector3 there) {
  StepToward(*this, here, there, moveSpeed);
}

void Enemy::Attack() {
  if (type == EnemyType::Knight) {
    Melee();
  } else {
    Shoot();
  }
}

void Enemy::Melee() {
  Ref<Game> director = Game::game;
  // The blow goes to the director's player unit, not through `target`.
  if (director && director->player) director->player->TakeDamage(damage);
}

void Enemy::Shoot() {
  if (!projectilePrefab) return;
  const Vector3 here = transform().position();
  const Vector3 muzzle = MuzzlePoint(*this);
  Projectile* shot = Projectile::Launch(scene(), *projectilePrefab, muzzle, transform().rotation());
  if (!shot) return;
  shot->damage = damage;
  if (type == EnemyType::Mage) {
    // A mage's shot gets only a follow speed; the aimed velocity below is for the other shooters.
    shot->followSpeed = projectileSpeed;
    return;
  }
  // Aimed from the enemy's own position, not from the muzzle.
  const Vector3 dir = (target->transform().position() - here).normalized();
  Rigidbody2D* body = shot->rig ? shot->rig.get() : shot->gameObject().GetComponent<Rigidbody2D>();
  if (body) body->velocity = {dir.x * projectileSpeed, dir.y * projectileSpeed};
}

void Enemy::TakeDamage(int dmg) {
  // An enemy that was made with no health would divide its bar by zero; its bar simply empties.
  const float share = maxHealth > 0 ? static_cast<float>(dmg) / maxHealth : 1.0f;
  // Read before Die hands the object back to the pool, since the damage number and the coin need
  // the place of the blow.
  const Vector3 here = transform().position();
  // Widened to 64 bits so the subtraction cannot overflow. From 30 health a blow of 30 kills,
  // while one of 29 leaves 1.
  if (static_cast<long long>(health) - dmg <= 0) {
    Die();
    if (HealthBarFill) HealthBarFill->SetFillAmount(HealthBarFill->fillAmount() - share);
    if (Game::game && Game::game->news.foeHit) Game::game->news.foeHit(dmg, here);
    if (Game::game && Game::game->flyingCoins) Game::game->flyingCoins->Throw(here);
    if (CurrencyManager::Instance) CurrencyManager::Instance->AddCurrency(dmg);
  } else {
    health = BoundedAdd(health, -static_cast<long long>(dmg));
    if (HealthBarFill) HealthBarFill->SetFillAmount(HealthBarFill->fillAmount() - share);
    if (gameObject().activeInHierarchy()) StartRoutine(DamageFlash());
    if (Game::game && Game::game->news.foeHit) Game::game->news.foeHit(dmg, here);
  }
  Ref<Game> director = Game::game;
  // The shake runs on the director because this foe may just have gone back to the pool.
  if (director) director->StartRoutine(director->ShakeCam(0.15f, 0.15f, 30));
}

Routine Enemy::DamageFlash() {
  return FlashRed({sr});
}

void Enemy::Die() {
  Ref<Game> director = Game::game;
  LeaveTheField(*this, deathParticleEffect);
  if (SFXManager::Instance) SFXManager::Instance->PlayMonsterVoiceClip();
  if (director) director->EnemiesKilled = BoundedAdd(director->EnemiesKilled, 1);
}

}  // namespace mf
