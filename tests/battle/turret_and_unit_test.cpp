// Player in both roles: the active turret in the use slot, and the player unit that is hit.
#include <cmath>

#include "battle/battle_test_support.hpp"
#include "board/game_controller.hpp"
#include "board/item.hpp"
#include "board/slot.hpp"
#include "platform/image.hpp"

namespace mf::test {
namespace {

// The store index of the use slot, as the board has it.
int UseSlotIndex() {
  auto& slots = GameController::instance->slots;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i] && slots[i]->gameObject().name == "SlotForUse") return static_cast<int>(i);
  }
  ADD_FAILURE() << "no use slot";
  return -1;
}

// The use slot's store key, read once from the board of a fresh game.
const std::string& UseSlotKey() {
  static const std::string key = [] {
    Battle probe;
    return "Slot_" + std::to_string(UseSlotIndex());
  }();
  return key;
}

// A battle whose use slot holds a turret of `level`.
struct TurretBattle : Battle {
  explicit TurretBattle(int level)
      : Battle([level, key = UseSlotKey()](Prefs& p) { p.SetInt(key, level); }) {}
  Player& turret() {
    Slot& slot = *GameController::instance->slots[UseSlotIndex()];
    return *slot.currentItem->visualRenderer->GetComponent<Player>();
  }
};

float Heading(const Player& p) {
  return p.transform().rotation();
}

int OneShots(Battle& b, std::initializer_list<const char*> clips) {
  int n = 0;
  for (const char* c : clips) n += b.game.audio().OneShotCount(c);
  return n;
}

TEST(Turret, WaitsWithoutEnemiesThenFiresInTheFrameTheFirstOneAppears) {
  TurretBattle b(0);
  Player& turret = b.turret();
  ASSERT_TRUE(turret.enabled);
  Template& bullet = *turret.bulletPrefab;
  const float heading = Heading(turret);
  b.game.RunFor(2);
  EXPECT_EQ(Heading(turret), heading);
  EXPECT_EQ(b.scene().pool().madeCount(bullet), 0u);
  EXPECT_GT(turret.attackTimer, turret.attackRate);

  // Two enemies: the tag query's first, though the second stands closer.
  Enemy& far = b.spawnEnemy("Prefabs/Knight", {3, 7, 0});
  Enemy& near = b.spawnEnemy("Prefabs/Knight", {-0.5f, 1.5f, 0});
  far.moveSpeed = near.moveSpeed = 0;  // hold them where the turret sees them
  b.game.Step();
  ASSERT_EQ(b.scene().pool().madeCount(bullet), 1u);
  EXPECT_EQ(turret.enemyPos, far.transform().position());
  const Vector3 at = turret.transform().position();
  const Vector3 to = far.transform().position() - at;
  const Vector2 up = turret.transform().up();
  EXPECT_NEAR(up.x, to.normalized().x, 1e-4);
  EXPECT_NEAR(up.y, to.normalized().y, 1e-4);

  GameObject& shot = *b.live("Prefabs/Bullet")[0];
  EXPECT_EQ(shot.GetComponent<Projectile>()->damage, turret.damage);
  EXPECT_TRUE(shot.GetComponent<Projectile>()->playerOwned);
  const Vector2 v = shot.GetComponent<Rigidbody2D>()->velocity;
  EXPECT_NEAR(v.magnitude(), turret.bulletSpeed, 1e-3);
  EXPECT_NEAR(v.x / v.magnitude(), to.normalized().x, 1e-4);
  EXPECT_NEAR(Vector2::Distance(shot.transform().position().xy(), at.xy()), 0.7f, 1e-4);
  EXPECT_EQ(OneShots(b, {"Sounds/Shot0", "Sounds/Shot1", "Sounds/Shot2"}), 1);
}

TEST(Turret, ShotSoundsFollowTheStoredSwitch) {
  for (int stored : {-1, 0, 1, 2}) {
    SCOPED_TRACE(stored);
    TurretBattle b(0);
    if (stored >= 0) b.game.store().SetInt("hasSFX", stored);
    b.game.RunFor(1);  // the shot timer runs out
    b.spawnEnemy("Prefabs/Knight", {0, 7, 0});
    b.game.Step();
    EXPECT_EQ(b.scene().pool().madeCount(*b.turret().bulletPrefab), 1u);
    EXPECT_EQ(OneShots(b, {"Sounds/Shot0", "Sounds/Shot1", "Sounds/Shot2"}),
              stored == -1 || stored == 1 ? 1 : 0);
  }
}

TEST(Turret, AnUncontrollableUnitOnlyCountsTime) {
  TurretBattle b(0);
  Player& turret = b.turret();
  turret.isControllable = false;
  turret.transform().SetPosition({9, 9, 3});  // far outside the view
  b.spawnEnemy("Prefabs/Knight", {0, 7, 0});
  const float timer = turret.attackTimer;
  b.game.RunFor(1);
  EXPECT_EQ(b.scene().pool().madeCount(*turret.bulletPrefab), 0u);
  EXPECT_EQ(turret.transform().position(), (Vector3{9, 9, 3}));
  EXPECT_GT(turret.attackTimer, timer + 0.9f);
  // Back under control, it is put on the view's edge (less 0.4) with z 0.
  turret.isControllable = true;
  b.game.Step();
  const Vector3 p = turret.transform().position();
  EXPECT_NEAR(p.x, 8 * (720.0f / 1280.0f) - 0.4f, 1e-4);
  EXPECT_NEAR(p.y, 8 - 0.4f, 1e-4);
  EXPECT_EQ(p.z, 0);
}

TEST(PlayerUnit, AHitLowersHealthShakesSlidesFlashesAndSounds) {
  Battle b;
  Player& unit = b.unit();
  EXPECT_EQ(unit.curHealth, 1000);
  const Vector3 rest = b.cameraPosition();
  Image& background = *b.hud().healthBar->transform().Find("Background")->GetComponent<Image>();
  unit.TakeDamage(300);
  EXPECT_EQ(unit.curHealth, 700);
  EXPECT_FALSE(b.cameraPosition() == rest);
  EXPECT_EQ(unit.sr->color, Color::red());
  EXPECT_EQ(background.color, Color::red());
  EXPECT_EQ(OneShots(b, {"Sounds/Hit0", "Sounds/Hit1"}), 1);
  // The unit's flash outlasts a foe's: 0.05 s against 0.03 s.
  b.game.RunFor(0.04);
  EXPECT_EQ(unit.sr->color, Color::red());
  b.game.RunFor(0.03);
  EXPECT_EQ(unit.sr->color, Color::white());
  EXPECT_EQ(background.color, Color::white());
  b.game.RunFor(0.5);
  EXPECT_FLOAT_EQ(b.hud().healthBar->value(), 700);
  EXPECT_EQ(b.cameraPosition(), rest);

  // With sound effects off, hits are silent.
  b.game.store().SetInt("hasSFX", 0);
  unit.TakeDamage(10);
  EXPECT_EQ(OneShots(b, {"Sounds/Hit0", "Sounds/Hit1"}), 1);
}

TEST(PlayerUnit, HealthThatReachesZeroKillsAndOneDoesNot) {
  struct Case {
    int blow;
    bool dies;
  };
  for (Case c : {Case{999, false}, Case{1000, true}, Case{5000, true}}) {
    SCOPED_TRACE(c.blow);
    Battle b;
    b.unit().TakeDamage(c.blow);
    b.game.Step();
    EXPECT_EQ(static_cast<bool>(b.director().player), !c.dies);
    if (!c.dies) {
      EXPECT_EQ(b.unit().curHealth, 1);
    }
  }
}

TEST(PlayerUnit, DeathEndsTheBattleTwoSecondsLaterAndEveryEnemyStandsStill) {
  Battle b;
  Enemy& knight = b.spawnEnemy("Prefabs/Knight", {2, 6, 0});
  King& king = b.spawnKing("Prefabs/KingArcher", {-2, 6, 0});
  b.game.RunFor(0.5);
  const Vector3 rest = b.cameraPosition();
  const Vector3 unitAt = b.unit().transform().position();
  Template& effect = *b.unit().deathEffect;

  // Two fatal blows in one frame: the unit dies once.
  b.unit().TakeDamage(5000);
  b.unit().TakeDamage(5000);
  EXPECT_EQ(b.cameraPosition(), rest);  // a fatal blow does not shake
  EXPECT_EQ(b.unit().sr->color, Color::white());
  EXPECT_EQ(OneShots(b, {"Sounds/Hit0", "Sounds/Hit1"}), 0);
  EXPECT_EQ(b.scene().pool().madeCount(effect), 1u);
  EXPECT_EQ(b.live("Prefabs/DeathEffect")[0]->transform().position(), unitAt);
  b.game.Step();
  EXPECT_FALSE(b.director().player);
  b.game.RunFor(0.5);
  EXPECT_NEAR(b.hud().healthBar->value(), 0, 1e-3);

  b.game.RunFor(1.3);
  EXPECT_FALSE(b.hud().endGameScreen->activeSelf());
  b.game.RunFor(0.3);
  EXPECT_TRUE(b.hud().endGameScreen->activeSelf());

  const Vector3 knightAt = knight.transform().position();
  const Vector3 kingAt = king.transform().position();
  b.game.RunFor(3);
  EXPECT_EQ(knight.transform().position(), knightAt);
  EXPECT_EQ(king.transform().position(), kingAt);
  EXPECT_FALSE(knight.rig->simulated);
  EXPECT_FALSE(king.rig->simulated);
  EXPECT_TRUE(b.live("Prefabs/KingShot").empty());
}

}  // namespace
}  // namespace mf::test
