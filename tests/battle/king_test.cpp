// The boss: its attacks by type, its two upgrades, its death.
#include "battle/battle_test_support.hpp"

namespace mf::test {
namespace {

// A king standing in range of the unit, at full timers.
King& KingInRange(Battle& b, const char* name, int health = 1000) {
  const Vector3 unit = b.unit().transform().position();
  King& k = b.spawnKing(name, unit + Vector3{0, 0.8f, 0}, health);
  k.moveSpeed = 0;
  return k;
}

TEST(King, AttacksByItsType) {
  struct Case {
    const char* name;
    bool melee;
    std::size_t aimed;   // king shots after the first attack
    std::size_t homing;  // orbs after the first attack
  };
  for (Case c : {Case{"Prefabs/KingKnight", true, 0, 0}, Case{"Prefabs/KingArcher", false, 1, 0},
                 Case{"Prefabs/KingMage", false, 1, 1}}) {
    SCOPED_TRACE(c.name);
    Battle b;
    King& k = KingInRange(b, c.name);
    k.attack1Rate = 0.5f;
    k.attack2Rate = 0.5f;  // a mage's two timers fall due together
    k.damage1 = 17;
    k.damage2 = 9;
    b.game.Step();
    const int health = b.unit().curHealth;
    b.game.RunFor(0.55);  // one attack, at 0.5 s
    EXPECT_EQ(b.unit().curHealth, c.melee ? health - 17 : health);
    const auto aimed = b.live("Prefabs/KingShot");
    const auto homing = b.live("Prefabs/Orb");
    EXPECT_EQ(aimed.size(), c.aimed);
    EXPECT_EQ(homing.size(), c.homing);
    if (!aimed.empty()) {
      Projectile& shot = *aimed[0]->GetComponent<Projectile>();
      EXPECT_EQ(shot.damage, 17);
      // Aimed at the unit below (from muzzle1 for the mage), at projectile1Speed.
      const Vector3 from = c.homing ? k.muzzle1->transform().position() : k.transform().position();
      const Vector3 dir = (b.unit().transform().position() - from).normalized();
      EXPECT_NEAR(shot.rig->velocity.x, dir.x * k.projectile1Speed, 1e-3);
      EXPECT_NEAR(shot.rig->velocity.y, dir.y * k.projectile1Speed, 1e-3);
    }
    if (!homing.empty()) {
      Projectile& orb = *homing[0]->GetComponent<Projectile>();
      EXPECT_EQ(orb.damage, 9);
      EXPECT_EQ(orb.followSpeed, k.projectile2Speed);
      // Left from muzzle2 a few frames ago: homing and weaving at 2 units/s each since.
      EXPECT_LT(
          Vector3::Distance(homing[0]->transform().position(), k.muzzle2->transform().position()),
          0.3f);
    }
  }
}

TEST(King, KnightKingFiresOnlyInItsBurst) {
  Battle b;
  King& k = KingInRange(b, "Prefabs/KingKnight", 300);
  const int health = b.unit().curHealth;
  b.game.RunFor(3);
  EXPECT_LT(b.unit().curHealth, health);
  EXPECT_TRUE(b.live("Prefabs/Orb").empty());
  EXPECT_TRUE(b.live("Prefabs/KingShot").empty());
  // Far from the unit, so the burst's shots are all in the air at once.
  k.transform().SetPosition({0, 7, 0});
  k.TakeDamage(250);  // 300 → 50: past both thresholds at once
  EXPECT_FALSE(k.hasUpgraded1);
  const float speed = k.projectile1Speed;
  b.game.Step();
  EXPECT_TRUE(k.hasUpgraded1);
  EXPECT_TRUE(k.hasUpgraded2);
  EXPECT_EQ(k.attack2Rate, 0.5f);
  EXPECT_FLOAT_EQ(k.projectile1Speed, speed * 1.5f);
  Template& orb = b.prefab("Prefabs/Orb");
  b.game.RunFor(0.2);
  EXPECT_GE(b.live("Prefabs/Orb").size(), 4u);  // 0.05 s apart
  EXPECT_LE(b.live("Prefabs/Orb").size(), 5u);
  b.game.RunFor(0.4);
  EXPECT_EQ(b.live("Prefabs/Orb").size(), 10u);
  b.game.RunFor(0.5);
  EXPECT_EQ(b.scene().pool().madeCount(orb), 10u);  // and no more
}

TEST(King, ThresholdsAreAbsoluteAndEachIsTakenOnce) {
  struct Case {
    int health;
    bool first;
    bool second;
  };
  for (Case c : {Case{201, false, false}, Case{200, true, false}, Case{100, true, true}}) {
    SCOPED_TRACE(c.health);
    Battle b;
    King& k = b.spawnKing("Prefabs/KingArcher", {0, 7, 0}, c.health);
    const float speed = k.projectile1Speed;
    b.game.Step(3);
    EXPECT_EQ(k.hasUpgraded1, c.first);
    EXPECT_EQ(k.hasUpgraded2, c.second);
    EXPECT_FLOAT_EQ(k.projectile1Speed, c.first ? speed * 1.5f : speed);
  }
}

TEST(King, AHitThatLeavesZeroKillsAfterLoweringTheBar) {
  Battle b;
  King& k = b.spawnKing("Prefabs/KingMage", {0, 7, 0}, 400);
  b.director().curEnemies.push_back(&k.gameObject());
  b.game.Step();
  const int coins = b.coins();
  k.TakeDamage(100);
  EXPECT_EQ(k.health, 300);
  EXPECT_FLOAT_EQ(k.HealthBarFill->fillAmount(), 0.75f);
  EXPECT_EQ(k.sr->color, Color::red());
  k.TakeDamage(300);
  EXPECT_FALSE(k.gameObject().activeSelf());
  EXPECT_EQ(k.HealthBarFill->fillAmount(), 0.0f);
  EXPECT_EQ(k.health, 300);
  EXPECT_TRUE(b.director().curEnemies.empty());
  EXPECT_EQ(b.director().EnemiesKilled, 1);
  EXPECT_EQ(b.coins(), coins);  // the boss pays nothing itself
  EXPECT_EQ(b.live("Prefabs/DeathEffect").size(), 1u);
}

}  // namespace
}  // namespace mf::test
