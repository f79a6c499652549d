// The wave cleared and the defeat each sound their own clip, when sound effects are on at the
// moment they happen.
#include "battle/battle_test_support.hpp"

namespace mf::test {
namespace {

struct Case {
  const char* what;
  int hasSFX;  // stored just before the moment itself
  int plays;
};
const Case kSwitches[] = {{"effects on", 1, 1}, {"effects off", 0, 0}, {"a stored 2", 2, 0}};

TEST(BattleSounds, AClearedWaveChimesWhenItsDialogOpens) {
  for (Case c : kSwitches) {
    SCOPED_TRACE(c.what);
    Battle b;
    b.game.RunFor(5.2);
    ASSERT_TRUE(b.killWave(40));
    b.game.Step(2);
    b.game.store().SetInt("hasSFX", c.hasSFX);  // switched after the clear, before the dialog
    EXPECT_EQ(b.game.audio().OneShotCount("Sounds/WaveCleared"), 0);
    b.game.RunFor(2.1);
    ASSERT_TRUE(b.game.Find("NewWaveDialog"));
    EXPECT_EQ(b.game.audio().OneShotCount("Sounds/WaveCleared"), c.plays);
    EXPECT_EQ(b.game.audio().OneShotCount("Sounds/Defeat"), 0);
  }
}

TEST(BattleSounds, TheFallenKeepSoundsItsDefeatWithTheEndScreen) {
  for (Case c : kSwitches) {
    SCOPED_TRACE(c.what);
    Battle b;
    b.unit().TakeDamage(1'000'000);
    b.game.RunFor(1);
    b.game.store().SetInt("hasSFX", c.hasSFX);
    EXPECT_EQ(b.game.audio().OneShotCount("Sounds/Defeat"), 0);
    b.game.RunFor(1.1);
    ASSERT_TRUE(b.hud().endGameScreen->activeSelf());
    EXPECT_EQ(b.game.audio().OneShotCount("Sounds/Defeat"), c.plays);
    EXPECT_EQ(b.game.audio().OneShotCount("Sounds/WaveCleared"), 0);
  }
}

}  // namespace
}  // namespace mf::test
