// Enemies: blows, coins, the health bar, walking, striking and shooting.
#include "battle/battle_test_support.hpp"
#include "platform/text.hpp"

namespace mf::test {
namespace {

// Texts of the floating damage numbers on screen now.
std::vector<std::string> FloatingNumbers(Battle& b) {
  std::vector<std::string> out;
  // Only active copies count, so a number that has gone back to the pool no longer shows up here.
  for (GameObject* o : b.live("Prefabs/FadeMessage")) out.push_back(o->GetComponent<Text>()->text);
  return out;
}

// The cases sit on both sides of the limit: 50 against 50 dies, 49 leaves 1 health. The third
// shows that overkill pays in full: a blow of 40 on 10 health earns 40 coins, not 10.
TEST(Enemy, ABlowThatLeavesZeroKillsAndPaysItsOwnDamage) {
  struct Case {
    int health;
    int blow;
    bool dies;
  };
  for (Case c : {Case{50, 50, true}, Case{50, 49, false}, Case{10, 40, true}}) {
    SCOPED_TRACE(testing::Message() << c.health << " hit by " << c.blow);
    Battle b;
    Enemy& e = b.spawnEnemy("Prefabs/Knight", {0, 6, 0}, c.health);
    b.game.Step();
    const int coins = b.coins();
    // Read before the blow and compared with no step in between, so the camera has to move within
    // TakeDamage itself.
    const Vector3 rest = b.cameraPosition();
    e.TakeDamage(c.blow);
    EXPECT_EQ(FloatingNumbers(b), std::vector<std::string>{std::to_string(c.blow)});
    EXPECT_FALSE(b.cameraPosition() == rest);  // every blow shakes the camera
    EXPECT_EQ(e.gameObject().activeSelf(), !c.dies);
    EXPECT_EQ(b.coins() - coins, c.dies ? c.blow : 0);
    // A killing blow leaves health as it was.
    EXPECT_EQ(e.health, c.dies ? c.health : c.health - c.blow);
    EXPECT_EQ(b.director().EnemiesKilled, c.dies ? 1 : 0);
  }
}

TEST(Enemy, DeathLeavesTheWaveListPlaysAVoiceAndShowsTheEffect) {
  Battle b;
  Enemy& e = b.spawnEnemy("Prefabs/Mage", {1, 6, 0}, 30);
  // spawnEnemy puts nothing in curEnemies, so the enemy is listed by hand to give its death
  // something to remove.
  b.director().curEnemies.push_back(&e.gameObject());
  b.game.Step();
  // Copied after the step and before the blow: the effect must appear where the enemy stood when
  // it died, which need not be its spawn point.
  const Vector3 at = e.transform().position();
  e.TakeDamage(30);
  EXPECT_TRUE(b.director().curEnemies.empty());
  ASSERT_EQ(b.live("Prefabs/DeathEffect").size(), 1u);
  EXPECT_EQ(b.live("Prefabs/DeathEffect")[0]->transform().position(), at);
  // Counts one-shots of any clip since the battle began, so a second sound from the blow would
  // fail this too.
  int voices = 0;
  for (const auto& ev : b.game.audio().events)
    voices += ev.kind == RecordingAudio::Event::Kind::OneShot;
  EXPECT_EQ(voices, 1);
  b.game.RunFor(2.1);
  EXPECT_TRUE(b.live("Prefabs/DeathEffect").empty());  // back in the pool after 2 s
}

TEST(Enemy, HealthBarFallsByEachBlowsShareOfTheFirstLifesHealth) {
  Battle b;
  Enemy& e = b.spawnEnemy("Prefabs/Archer", {0, 6, 0}, 200);
  b.game.Step();
  EXPECT_EQ(e.GetMaxHealth(), 200);
  e.TakeDamage(50);
  EXPECT_FLOAT_EQ(e.HealthBarFill->fillAmount(), 0.75f);
  // 300 is more than the 150 health left; the bar must stop at 0 and not run to -0.75. Health
  // itself stays at 150, so the bar can't simply be read back from it after a death.
  e.TakeDamage(300);
  EXPECT_FALSE(e.gameObject().activeSelf());
  EXPECT_EQ(e.HealthBarFill->fillAmount(), 0.0f);
}

TEST(Enemy, AHitFlashesRedThenWhite) {
  Battle b;
  Enemy& e = b.spawnEnemy("Prefabs/Knight", {0, 6, 0}, 500);
  b.game.Step();
  // A tint that is neither red nor white, to show that the flash ends on white and does not
  // restore the earlier colour.
  e.sr->color = Color{0.2f, 0.4f, 0.6f, 1};
  e.TakeDamage(5);
  EXPECT_EQ(e.sr->color, Color::red());
  b.game.RunFor(0.05);
  EXPECT_EQ(e.sr->color, Color::white());
  // The flash reaches the skin that shows.
  EXPECT_TRUE(e.sr->gameObject().activeSelf());
}

TEST(Enemy, WalksStraightToItsTargetAndStopsAtItsRange) {
  Battle b;
  Enemy& e = b.spawnEnemy("Prefabs/Archer", {0, 7, 0});
  b.game.Step();
  // Taken after the first step, so the distance measured below is one full frame of walking.
  const Vector3 start = e.transform().position();
  b.game.Step();
  EXPECT_NEAR(start.y - e.transform().position().y, e.moveSpeed * GameFixture::kFrame, 1e-4);
  EXPECT_NEAR(e.transform().position().x, 0, 1e-5);
  b.game.RunFor(20);
  const float d = Vector3::Distance(e.transform().position(), b.unit().transform().position());
  EXPECT_LE(d, e.attackRange);
  // The enemy stops in the first frame that brings it within range, so it can be inside by at most
  // one frame's walk; 1e-4 allows for rounding.
  EXPECT_GT(d, e.attackRange - e.moveSpeed * GameFixture::kFrame - 1e-4f);
}

TEST(Enemy, KnightStrikesInRangeWithoutTouchingAndWaitsForItsTimer) {
  Battle b;
  const Vector3 unit = b.unit().transform().position();
  Enemy& e = b.spawnEnemy("Prefabs/Knight", unit + Vector3{0, 0.85f, 0});
  e.gameObject().GetComponent<Collider2D>()->enabled = false;  // no shape to touch
  b.game.Step();
  const int health = b.unit().curHealth;
  b.runUntil([&] { return b.unit().curHealth != health; }, 3);
  EXPECT_EQ(b.unit().curHealth, health - e.damage);
  // runUntil checks after every step, so this is still the frame of the blow, with the timer just
  // restarted.
  EXPECT_NEAR(e.GetAttackTimer(), 0, 1e-6);
  b.game.RunFor(e.attackRate - 0.1);
  EXPECT_EQ(b.unit().curHealth, health - e.damage);  // still waiting
}

TEST(Enemy, AfterALongWalkItAttacksInTheFirstFrameInRange) {
  Battle b;
  Enemy& e = b.spawnEnemy("Prefabs/Knight", {0, 5, 0});
  b.game.Step();
  const int health = b.unit().curHealth;
  const Vector3 unit = b.unit().transform().position();
  b.runUntil([&] { return Vector3::Distance(e.transform().position(), unit) <= e.attackRange; },
             20);
  // The frame that brings the knight into range only walks; the blow belongs to the next one, with
  // no further wait because the walk outlasted the timer.
  EXPECT_EQ(b.unit().curHealth, health);
  b.game.Step();
  EXPECT_EQ(b.unit().curHealth, health - e.damage);
}

TEST(Enemy, ArcherAimsFromItsOwnPositionAndMagesShotHomes) {
  Battle b;
  const Vector3 unit = b.unit().transform().position();
  // An archer right on its target fires a shot with no velocity.
  Enemy& archer = b.spawnEnemy("Prefabs/Archer", unit);
  Enemy& mage = b.spawnEnemy("Prefabs/Mage", unit + Vector3{3, 0, 0});
  // Different damages, so each shot shows whose value it carries.
  archer.damage = 11;
  mage.damage = 13;
  b.game.Step();
  b.runUntil([&] { return !b.live("Prefabs/Arrow").empty(); }, 4);
  ASSERT_EQ(b.live("Prefabs/Arrow").size(), 1u);
  GameObject& arrow = *b.live("Prefabs/Arrow")[0];
  EXPECT_EQ(arrow.GetComponent<Rigidbody2D>()->velocity, Vector2());
  EXPECT_EQ(arrow.GetComponent<Projectile>()->damage, 11);
  // The arrow starts 0.7 above the archer. Aim taken from there would point down at the keep, so
  // the zero velocity above proves it is taken from the archer's own position.
  EXPECT_EQ(arrow.transform().position(), (unit + Vector3{0, 0.7f, 0}));

  b.runUntil([&] { return !b.live("Prefabs/MageShot").empty(); }, 4);
  ASSERT_EQ(b.live("Prefabs/MageShot").size(), 1u);
  Projectile& bolt = *b.live("Prefabs/MageShot")[0]->GetComponent<Projectile>();
  EXPECT_EQ(bolt.damage, 13);
  // A homing shot gets its speed through followSpeed and leaves the body's velocity at zero.
  EXPECT_EQ(bolt.followSpeed, mage.projectileSpeed);
  EXPECT_EQ(bolt.rig->velocity, Vector2());
}

}  // namespace
}  // namespace mf::test
