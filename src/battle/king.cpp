/*
 * Runs the boss's fight from frame to frame. Update advances both attack timers, then either steps
 * toward the target, fires what is due, or, with no target, takes one from Game::game. Ranged
 * attacks go out through Projectile::Launch and are given their damage and speed here. Hits arrive
 * separately through TakeDamage, which lowers health but leaves the two health thresholds for the
 * end of the next Update that is not held.
 */
#include "battle/king.hpp"

#include <algorithm>

#include "battle/fallen_unit.hpp"
#include "battle/foe_moves.hpp"
#include "battle/game.hpp"
#include "battle/player.hpp"
#include "battle/projectile.hpp"
#include "platform/engine.hpp"
#include "platform/saturating.hpp"
#include "platform/scene.hpp"

namespace mf {

namespace {
constexpr int kFirstUpgradeHealth = 200;
constexpr int kSecondUpgradeHealth = 100;
constexpr int kBurstShots = 10;
constexpr double kBurstGap = 0.05;
}  // namespace

void King::Start() {
  maxHealth = static_cast<float>(health);
  ShowOneSkin(*this, MonsterSkin, sr);
}

void King::BeginLife(const King& fresh, int lifeHealth, int lifeDamage1, int lifeDamage2) {
  health = lifeHealth;
  maxHealth = static_cast<float>(lifeHealth);
  damage1 = lifeDamage1;
  damage2 = lifeDamage2;
  // Update changes attack2Rate and projectile1Speed in place, so they must come back from the
  // template: otherwise a second life's upgrade would bring the shot speed to 1.5 * 1.5 = 2.25
  // times the template's.
  attack1Rate = fresh.attack1Rate;
  attack2Rate = fresh.attack2Rate;
  attack1Timer = fresh.attack1Timer;
  attack2Timer = fresh.attack2Timer;
  projectile1Speed = fresh.projectile1Speed;
  projectile2Speed = fresh.projectile2Speed;
  hasUpgraded1 = false;
  hasUpgraded2 = false;
  if (HealthBarFill) HealthBarFill->SetFillAmount(1);
  if (sr) sr->color = Color::white();
}

void King::Update() {
  if (Game::BattleHeld()) return;  // stands, its attacks' counts held
  const float dt = engine().time.deltaTime;
  // Time spent chasing counts too, so a boss that comes into range with a full timer attacks at
  // once.
  attack1Timer += dt;
  attack2Timer += dt;

  if (target) {
    const Vector3 here = transform().position();
    const Vector3 there = target->transform().position();
    if (Vector3::Distance(here, there) > attackRange) {
      ChaseTarget(here, there);
    } else if (type == EnemyType::Knight || type == EnemyType::Archer) {
      if (attack1Timer >= attack1Rate) {
        attack1Timer = 0;
        Attack();
      }
    } else if (type == EnemyType::Mage) {
      if (attack1Timer >= attack1Rate) {
        attack1Timer = 0;
        ShootArrow();
      }
      if (attack2Timer >= attack2Rate) {
        attack2Timer = 0;
        ShootFollow();
      }
    }
  } else {
    Ref<Game> director = Game::game;
    if (!director || !director->player || director->gameDone) {
      if (rig) rig->simulated = false;
    } else {
      // The chase starts with the next update, since the range test above has already been passed
      // over.
      target = &director->player->gameObject();
    }
  }

  // Tested after the attacks, so a shot fired earlier in this update still has the old speed. The
  // flag keeps the speed from growing again on every later frame.
  if (!hasUpgraded1 && health <= kFirstUpgradeHealth) {
    hasUpgraded1 = true;
    attack2Rate = 0.5f;
    projectile1Speed *= 1.5f;
  }
  if (!hasUpgraded2 && health <= kSecondUpgradeHealth) {
    hasUpgraded2 = true;
    // The burst runs beside Update and leaves attack2Timer alone, so a Mage's regular homing shots
    // go on during it.
    StartRoutine(BurstAttack());
  }
}

void King::ChaseTarget(Vector3 here, Vector3 there) {
  StepToward(*this, here, there, moveSpeed);
}

void King::Attack() {
  if (type == EnemyType::Knight) {
    Melee();
  } else if (type == EnemyType::Archer) {
    Shoot();
  }
}

void King::Melee() {
  Ref<Game> director = Game::game;
  if (director && director->player) director->player->TakeDamage(damage1);
}

void King::FireAimed(Vector3 spawnAt, Vector3 aimFrom) {
  if (!projectile1Prefab) return;
  Projectile* shot =
      Projectile::Launch(scene(), *projectile1Prefab, spawnAt, transform().rotation());
  if (!shot) return;
  shot->damage = damage1;
  const Vector3 toward = target ? target->transform().position() : aimFrom;
  const Vector3 dir = (toward - aimFrom).normalized();
  Rigidbody2D* body = shot->rig ? shot->rig.get() : shot->gameObject().GetComponent<Rigidbody2D>();
  // The direction has length 1, so distance does not change the speed: a target 3 right and 4 up
  // gives (0.6, 0.8), and at speed 10 a velocity of (6, 8).
  if (body) body->velocity = {dir.x * projectile1Speed, dir.y * projectile1Speed};
}

void King::Shoot() {
  // Spawned ahead of the boss, aimed from the boss's own position.
  const Vector3 here = transform().position();
  FireAimed(MuzzlePoint(*this), here);
}

void King::ShootArrow() {
  const Vector3 from = muzzle1 ? muzzle1->transform().position() : transform().position();
  FireAimed(from, from);
}

void King::ShootFollow() {
  if (!projectile2Prefab) return;
  const Vector3 from = muzzle2 ? muzzle2->transform().position() : transform().position();
  if (Projectile* shot =
          Projectile::Launch(scene(), *projectile2Prefab, from, transform().rotation())) {
    shot->damage = damage2;
    // No velocity is set: the shot's own Update moves it by followSpeed.
    shot->followSpeed = projectile2Speed;
  }
}

Routine King::BurstAttack() {
  for (int shot = 0; shot < kBurstShots; ++shot) {
    while (Game::BattleHeld()) co_await NextFrame();
    // The hold is checked before each shot, so a hold delays the remaining shots without using
    // them up.
    ShootFollow();
    co_await Seconds(kBurstGap);
  }
}

void King::TakeDamage(int dmg) {
  // A hit of 50 against a maxHealth of 400 takes 0.125 off the bar; a maxHealth of 0 takes 1 and
  // avoids the division.
  const float share = maxHealth > 0 ? static_cast<float>(dmg) / maxHealth : 1.0f;
  // Subtracted in long long so that extreme values cannot overflow int. Damage equal to health
  // leaves 0 and kills.
  if (static_cast<long long>(health) - dmg > 0) {
    health = BoundedAdd(health, -static_cast<long long>(dmg));
    if (HealthBarFill) HealthBarFill->SetFillAmount(HealthBarFill->fillAmount() - share);
    StartRoutine(DamageFlash());
  } else {
    if (HealthBarFill) HealthBarFill->SetFillAmount(HealthBarFill->fillAmount() - share);
    Die();
  }
  Ref<Game> director = Game::game;
  // Runs on the director, not on the boss, which may just have died.
  if (director) director->StartRoutine(director->ShakeCam(0.15f, 0.15f, 30));
}

Routine King::DamageFlash() {
  return FlashRed({sr});
}

void King::Die() {
  Ref<Game> director = Game::game;
  LeaveTheField(*this, deathParticleEffect);
  if (director) director->EnemiesKilled = BoundedAdd(director->EnemiesKilled, 1);
}

}  // namespace mf
