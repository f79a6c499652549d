// Shots: what they hit, what they shoot down, how long they live and how they fly.
#include "battle/battle_test_support.hpp"

namespace mf::test {
namespace {

// A shot launched as the shooters launch theirs.
Projectile& Shot(Battle& b, const std::string& name, Vector3 at, int damage = 30) {
  Projectile& p = *Projectile::Launch(b.scene(), b.prefab(name), at, 0);
  p.damage = damage;
  return p;
}

TEST(Projectile, PlayerShotHurtsTheEnemyOrTheKingItTouchesOnceAndGoesBack) {
  for (const char* target : {"Prefabs/Knight", "Prefabs/KingMage"}) {
    SCOPED_TRACE(target);
    Battle b;
    const bool king = std::string(target).find("King") != std::string::npos;
    GameObject& enemy = king ? b.spawnKing(target, {2, 6, 0}, 500).gameObject()
                             : b.spawnEnemy(target, {2, 6, 0}, 500).gameObject();
    b.game.Step();
    Projectile& bullet = Shot(b, "Prefabs/Bullet", {2, 6, 0}, 30);
    b.game.Step();
    EXPECT_FALSE(bullet.gameObject().activeSelf());
    const int health =
        king ? enemy.GetComponent<King>()->health : enemy.GetComponent<Enemy>()->health;
    EXPECT_EQ(health, 470);
    b.game.Step(3);
    EXPECT_EQ(king ? enemy.GetComponent<King>()->health : enemy.GetComponent<Enemy>()->health, 470);
  }
}

TEST(Projectile, EachSideIgnoresItsOwn) {
  Battle b;
  const Vector3 unit = b.unit().transform().position();
  // A player's bullet on the player unit, an enemy arrow on an enemy: both fly on.
  Projectile& bullet = Shot(b, "Prefabs/Bullet", unit);
  Enemy& knight = b.spawnEnemy("Prefabs/Knight", {-2, 6, 0}, 100);
  Projectile& arrow = Shot(b, "Prefabs/Arrow", {-2, 6, 0});
  const int health = b.unit().curHealth;
  b.game.Step(2);
  EXPECT_TRUE(bullet.gameObject().activeSelf());
  EXPECT_TRUE(arrow.gameObject().activeSelf());
  EXPECT_EQ(b.unit().curHealth, health);
  EXPECT_EQ(knight.health, 100);
}

TEST(Projectile, EnemyShotOnAnythingTaggedPlayerHurtsThePlayerUnit) {
  Battle b;
  // A decoy tagged "Player" far from the unit.
  GameObject& decoy = b.scene().CreateObject("Decoy");
  decoy.tag = "Player";
  decoy.transform().localPosition = {3, 6, 0};
  decoy.AddComponent<Collider2D>().radius = 0.3f;
  const int health = b.unit().curHealth;
  Projectile& arrow = Shot(b, "Prefabs/Arrow", {3, 6, 0}, 25);
  b.game.Step();
  EXPECT_EQ(b.unit().curHealth, health - 25);
  EXPECT_FALSE(arrow.gameObject().activeSelf());
}

TEST(Projectile, OnlyAHittableShotIsShotDown) {
  for (bool hittable : {true, false}) {
    SCOPED_TRACE(hittable);
    Battle b;
    Projectile& orb = Shot(b, "Prefabs/Orb", {-3, 6, 0});
    orb.followPlayer = false;  // keep it in place
    orb.hittable = hittable;
    b.game.Step();
    const Vector3 where = orb.transform().position();
    Projectile& bullet = Shot(b, "Prefabs/Bullet", where);
    b.game.Step();
    EXPECT_EQ(orb.gameObject().activeSelf(), !hittable);
    EXPECT_EQ(bullet.gameObject().activeSelf(), !hittable);
    const auto sparks = b.live("Prefabs/SparkEffect");
    ASSERT_EQ(sparks.size(), hittable ? 1u : 0u);
    if (!hittable) continue;
    EXPECT_LT(Vector3::Distance(sparks[0]->transform().position(), where), 0.1f);
    b.game.RunFor(0.9);
    EXPECT_EQ(b.live("Prefabs/SparkEffect").size(), 1u);
    b.game.RunFor(0.15);
    EXPECT_TRUE(b.live("Prefabs/SparkEffect").empty());
  }
}

TEST(Projectile, EveryLaunchOfAShotThatDoesNotHomeFliesItsFullThreeSeconds) {
  Battle b;
  Projectile& first = Shot(b, "Prefabs/Arrow", {-4, 7, 0});
  Ref<GameObject> made = &first.gameObject();
  b.game.RunFor(1);
  b.scene().pool().Despawn(*made);  // as after a hit at 1 s
  b.game.RunFor(1.9);
  Projectile& again = Shot(b, "Prefabs/Arrow", {-4, 7, 0});
  ASSERT_EQ(&again.gameObject(), made.get());  // taken out again at 2.9 s
  // The first flight's limit does not cut the second one short.
  b.game.RunFor(2.9);
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->activeSelf());
  b.game.RunFor(0.15);
  ASSERT_TRUE(made);
  EXPECT_FALSE(made->activeSelf());  // 3 s after this launch, back in the pool
  EXPECT_EQ(&Shot(b, "Prefabs/Arrow", {-4, 7, 0}).gameObject(), made.get());

  // A homing shot has no limit.
  Projectile& homing = Shot(b, "Prefabs/MageShot", {-4, 7, 0});
  homing.followSpeed = 0;
  Ref<GameObject> homingRef = &homing.gameObject();
  b.game.RunFor(5);
  EXPECT_TRUE(homingRef && homingRef->activeSelf());
}

TEST(Projectile, ANewHomingShotStartsInItsSecondFrameAndLandsOnTheUnit) {
  Battle b;
  const Vector3 unit = b.unit().transform().position();
  Projectile& p = Shot(b, "Prefabs/MageShot", unit + Vector3{0, 3, 0});
  p.followSpeed = 6;
  const Vector3 start = p.transform().position();
  b.game.Step();
  EXPECT_EQ(p.transform().position(), start);  // found the unit, did not move
  b.game.Step();
  EXPECT_NEAR(start.y - p.transform().position().y, 6 * GameFixture::kFrame, 1e-4);
  EXPECT_NEAR(p.transform().position().x, unit.x, 1e-5);

  // Reused, it still holds the unit and moves at once; a step past the goal lands on it.
  b.scene().pool().Despawn(p.gameObject());
  Projectile& again = *b.scene()
                           .pool()
                           .Spawn(b.prefab("Prefabs/MageShot"), unit + Vector3{0, 0.05f, 0}, 0)
                           .GetComponent<Projectile>();
  ASSERT_EQ(&again, &p);
  again.gameObject().GetComponent<Collider2D>()->enabled = false;  // watch it, do not let it hit
  b.game.Step();
  EXPECT_EQ(again.transform().position(), unit);
}

TEST(Projectile, AWeavingShotDriftsAlongItsRightAxisAndTurnsAfterHalfASecondToASecond) {
  Battle b;
  Projectile& orb = Shot(b, "Prefabs/Orb", {0, 6, 0});
  orb.followPlayer = false;
  float x = orb.transform().position().x;
  std::vector<int> turns;  // frames at which the drift changed direction
  int direction = 0;
  for (int f = 1; f <= 150; ++f) {
    b.game.Step();
    const float nx = orb.transform().position().x;
    const float dx = nx - x;
    x = nx;
    EXPECT_NEAR(std::abs(dx), 2 * GameFixture::kFrame, 1e-4) << "frame " << f;
    const int d = dx > 0 ? 1 : -1;
    if (f == 1) {
      EXPECT_EQ(d, 1) << "a new weaving shot first drifts along its right axis";
    }
    if (direction != 0 && d != direction) turns.push_back(f);
    direction = d;
  }
  ASSERT_GE(turns.size(), 2u);
  const int first = turns[0] - 1;
  EXPECT_GE(first, 30 - 1);
  EXPECT_LE(first, 60 + 1);
  EXPECT_GE(turns[1] - turns[0], 30 - 1);
  EXPECT_LE(turns[1] - turns[0], 60 + 1);
  // A reused one goes on from where its last flight left it.
  const bool stepLeft = orb.GetStepLeft();
  const float timer = orb.GetStepTimer();
  b.scene().pool().Despawn(orb.gameObject());
  b.scene().pool().Spawn(b.prefab("Prefabs/Orb"), {0, 6, 0}, 0);
  EXPECT_EQ(orb.GetStepLeft(), stepLeft);
  EXPECT_EQ(orb.GetStepTimer(), timer);
}

}  // namespace
}  // namespace mf::test
