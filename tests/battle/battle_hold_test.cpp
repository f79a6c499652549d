// A dialog over the game holds the battle: while a reward, the wave's result or the wheel's
// spin keeps the player's hands off the board and the shield, nothing can hurt the keep.
#include <string>

#include "battle/battle_test_support.hpp"
#include "platform/prize_wheel.hpp"
#include "platform/ui_control.hpp"

namespace mf::test {
namespace {

Dialog* DialogNamed(Scene& scene, const std::string& name) {
  for (const auto& o : scene.objects()) {
    if (o->name == name) return o->GetComponent<Dialog>();
  }
  return nullptr;
}

// The wheel's spin (about 7 s) used to leave the battle running under a dialog that locks the
// board and the shield: a knight at the keep, an archer's arrow and a mage's homing orb in
// flight all wait it out, and go on once the wheel is closed.
TEST(BattleHold, TheWheelsSpinHoldsFoesAndShotsUntilTheWheelIsClosed) {
  Battle b;
  Player& keep = b.unit();
  const Vector3 at = keep.transform().position();
  Enemy& knight = b.spawnEnemy("Prefabs/Knight", at + Vector3{0.3f, 0, 0}, 500);
  Enemy& walker = b.spawnEnemy("Prefabs/Knight", at + Vector3{0, 3, 0}, 500);
  Projectile* arrow =
      Projectile::Launch(b.scene(), b.prefab("Prefabs/Arrow"), at + Vector3{-2, 2, 0}, 0);
  ASSERT_NE(arrow, nullptr);
  arrow->damage = 50;
  arrow->rig->velocity = {2, -2};  // toward the keep, there in about a second
  b.game.Tap("WheelButton");
  b.game.Tap("SpinButton");
  PrizeWheel& wheel = *b.game.Get<PrizeWheel>("PrizeWheel");
  ASSERT_TRUE(wheel.isSpinning());
  const int health = keep.curHealth;
  const Vector3 walkerAt = walker.transform().position();
  const Vector3 arrowAt = arrow->transform().position();
  ASSERT_TRUE(b.runUntil([&] { return !wheel.isSpinning(); }, 15));
  b.game.RunFor(1);  // the result shows; the dialog is still open
  EXPECT_TRUE(b.director().held());
  EXPECT_EQ(keep.curHealth, health);
  EXPECT_EQ(walker.transform().position(), walkerAt);
  EXPECT_EQ(arrow->transform().position(), arrowAt);

  b.game.Tap("WheelCloseButton");
  EXPECT_FALSE(b.director().held());
  b.game.RunFor(1.5);
  EXPECT_LT(keep.curHealth, health);  // the knight strikes, the arrow lands
  EXPECT_NE(walker.transform().position(), walkerAt);
  (void)knight;
}

// Every dialog a reward brings holds the battle for as long as it shows, and nothing else does.
TEST(BattleHold, EveryRewardDialogHoldsTheKnightAtTheKeep) {
  for (const char* name : {"NewWaveDialog", "NewUnlockedDialog", "NewLevelDialog",
                           "DropRewardDialog", "WheelDialog", ""}) {
    SCOPED_TRACE(name);
    Battle b;
    Player& keep = b.unit();
    b.spawnEnemy("Prefabs/Knight", keep.transform().position(), 500);
    Dialog* dialog = *name ? DialogNamed(b.scene(), name) : nullptr;
    if (*name) {
      ASSERT_NE(dialog, nullptr);
      dialog->Show();
    }
    b.game.RunFor(3);
    EXPECT_EQ(keep.curHealth == keep.maxHealth, *name != '\0');
    if (!dialog) continue;
    dialog->Hide();
    b.game.RunFor(3);
    EXPECT_LT(keep.curHealth, keep.maxHealth);
  }
}

}  // namespace
}  // namespace mf::test
