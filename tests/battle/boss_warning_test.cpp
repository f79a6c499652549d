// A boss is an event: "BOSS INCOMING" and a horn a few seconds before a boss wave begins, in
// the pause after the clear (or the countdown when the battle opens on one), and before no
// other wave.
#include <optional>
#include <vector>

#include "battle/battle_test_support.hpp"
#include "content/tuning.hpp"
#include "platform/text.hpp"
#include "platform/ui_control.hpp"
#include "rewards/new_wave_manager.hpp"

namespace mf::test {
namespace {

// Plays from the stored wave: the countdown, the first wave (its foes killed as they come),
// and the pause up to the second wave's beginning. Returns when each warning came, counted back
// from the beginning of the wave it announced.
std::vector<double> WarningsBeforeWaves(Battle& b, int waves) {
  Game& g = b.director();
  std::vector<double> out;
  std::optional<double> warnedAt;
  bool shown = false;
  int begun = 0;
  int lastWave = g.waveCount;
  const int frames = static_cast<int>(60 / GameFixture::kFrame);
  for (int f = 0; f < frames && begun < waves; ++f) {
    b.killAll();
    b.game.Step();
    // Over the field, or on the countdown's own label.
    const Text* countdown = b.game.Get<Text>("StartText");
    const bool now =
        b.game.Find("BossWarningText") != nullptr ||
        (countdown && StripTextMarkup(countdown->text).rfind("BOSS INCOMING\n", 0) == 0);
    if (now && !shown) warnedAt = b.now();
    shown = now;
    // A wave begins when the spawn loop raises the number to an even one.
    if (g.waveCount != lastWave && g.waveCount % 2 == 0) {
      ++begun;
      if (warnedAt) out.push_back(b.now() - *warnedAt);
      warnedAt.reset();
      if (NewWaveManager::Instance) NewWaveManager::Instance->NewWaveDialog->SetActive(false);
    }
    lastWave = g.waveCount;
  }
  EXPECT_EQ(begun, waves);
  return out;
}

TEST(BossWarning, ComesThreeSecondsBeforeABossWaveAndBeforeNoOther) {
  struct Case {
    const char* what;
    int stored;
    int bossEvery;
    int warnings;  // of the two waves played
  };
  for (const Case& c :
       {Case{"wave 8, then the boss of 10", 6, 10, 1},
        Case{"the battle opens on the boss of 10", 8, 10, 1}, Case{"waves 12 and 14", 10, 10, 0},
        Case{"bossEvery 4: waves 2, then the boss of 4", 0, 4, 1}}) {
    SCOPED_TRACE(c.what);
    GameFixture::Options o;
    o.prepare = [&](Prefs& p) {
      if (c.stored) p.SetInt("CurrentWave", c.stored);
    };
    o.tuning.waves.bossEvery = c.bossEvery;
    Battle b(o);
    const std::vector<double> leads = WarningsBeforeWaves(b, 2);
    ASSERT_EQ(static_cast<int>(leads.size()), c.warnings);
    for (double lead : leads) EXPECT_NEAR(lead, 3.0, 2 * GameFixture::kFrame);
    EXPECT_EQ(b.game.audio().OneShotCount("Sounds/BossWarning"), c.warnings);
  }
}

// Shown under a dialog, the warning waits: it is still up when the player comes back to the
// field, and leaves after its own seconds of battle.
TEST(BossWarning, TheWarningWaitsOutADialogAndThenLeaves) {
  Battle b;
  b.hud().StartRoutine(b.hud().BossWarning(3));
  b.game.Step();
  ASSERT_TRUE(b.game.Find("BossWarningText"));
  EXPECT_EQ(b.game.Get<Text>("BossWarningText")->text, "BOSS INCOMING");
  Dialog* drop = nullptr;
  for (const auto& o : b.scene().objects())
    if (o->name == "DropRewardDialog") drop = o->GetComponent<Dialog>();
  ASSERT_NE(drop, nullptr);
  drop->Show();
  b.game.RunFor(6);
  EXPECT_TRUE(b.game.Find("BossWarningText"));
  drop->Hide();
  b.game.RunFor(2.9);
  EXPECT_TRUE(b.game.Find("BossWarningText"));
  b.game.RunFor(0.2);
  EXPECT_FALSE(b.game.Find("BossWarningText"));
}

}  // namespace
}  // namespace mf::test
