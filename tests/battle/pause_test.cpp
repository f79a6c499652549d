// The battle's pause: the clock stops while its dialog is open, the dialog's controls answer,
// and the game goes on from where it stood.
#include <vector>

#include "battle/battle_test_support.hpp"
#include "battle/pause_manager.hpp"
#include "board/board_helpers.hpp"
#include "platform/audio.hpp"
#include "platform/button.hpp"
#include "platform/text.hpp"
#include "platform/ui_control.hpp"
#include "rewards/drop_reward_manager.hpp"
#include "shell/music_manager.hpp"
#include "shell/sfx_manager.hpp"

namespace mf::test {
namespace {

bool PauseShown(Battle& b) {
  GameObject* dialog = b.game.Find("PauseDialog");
  return dialog && dialog->activeInHierarchy();
}

std::vector<Vector3> Positions(Battle& b) {
  std::vector<Vector3> out;
  for (const Ref<GameObject>& e : b.director().curEnemies) out.push_back(e->transform().position());
  return out;
}

TEST(Pause, HoldsTheBattleWhileOpenAndResumeGoesOnFromThere) {
  Battle b;
  b.game.RunFor(9);  // the first wave is coming in
  ASSERT_FALSE(b.director().curEnemies.empty());
  b.game.Tap("PauseButton");
  ASSERT_TRUE(PauseShown(b));
  const std::vector<Vector3> where = Positions(b);
  const std::size_t spawned = where.size();
  const double time = b.now();
  const int health = b.unit().curHealth;

  b.game.RunFor(20);
  EXPECT_EQ(Positions(b), where);  // nobody walks, nobody new comes
  EXPECT_EQ(b.director().curEnemies.size(), spawned);
  EXPECT_EQ(b.now(), time);
  EXPECT_EQ(b.unit().curHealth, health);

  b.game.Tap("ResumeButton");
  EXPECT_FALSE(PauseShown(b));
  b.game.RunFor(1);
  EXPECT_NE(Positions(b), where);
  EXPECT_NEAR(b.now(), time + 1, 0.05);
}

TEST(Pause, TheCountdownAndASpeedUpHoldAndTheSpeedUpResumesAtItsScale) {
  Battle b;
  b.game.RunFor(2);
  DropRewardManager& drops = *DropRewardManager::Instance;
  drops.StartRoutine(drops.SpeedUp(2, 10));
  b.game.RunFor(1);  // 2 game seconds: the countdown is at 4 s of its 5

  b.game.Key(KeyCode::P);
  ASSERT_TRUE(PauseShown(b));
  const std::string countdown = b.hud().startText->text;
  const std::string badge = b.game.Get<Text>("SpeedUpText")->text;
  EXPECT_EQ(badge, "\u00D72 9s");
  b.game.RunFor(15);
  EXPECT_EQ(b.hud().startText->text, countdown);
  EXPECT_EQ(b.director().waveCount, 0);
  EXPECT_EQ(b.game.Get<Text>("SpeedUpText")->text, badge);

  b.game.Key(KeyCode::P);
  EXPECT_FALSE(PauseShown(b));
  EXPECT_EQ(b.engine().time.timeScale, 2);
  b.game.RunFor(0.6);  // 1.2 game seconds: the countdown is over
  EXPECT_EQ(b.director().waveCount, 2);
  b.game.RunFor(8.5);  // the speed-up's 10 real seconds, the pause left out
  EXPECT_EQ(b.engine().time.timeScale, 1);
}

TEST(Pause, EscapeResumesAPauseAndOtherwiseQuits) {
  Battle b;
  b.game.Key(KeyCode::P);
  ASSERT_TRUE(PauseShown(b));
  b.game.Key(KeyCode::Escape);
  EXPECT_FALSE(PauseShown(b));
  EXPECT_FALSE(b.engine().time.paused);
  EXPECT_FALSE(b.engine().quitRequested());
  b.game.Key(KeyCode::Escape);
  EXPECT_TRUE(b.engine().quitRequested());
}

// A program that cannot end (a browser tab): Escape pauses instead of quitting, and a return to
// the game out of sight pauses it too.
TEST(Pause, WhereTheProgramCannotEndEscapeAndAReturnPause) {
  Battle b;
  b.engine().canQuit = false;
  b.game.Key(KeyCode::Escape);
  EXPECT_TRUE(PauseShown(b));
  EXPECT_FALSE(b.engine().quitRequested());
  b.game.Key(KeyCode::Escape);
  EXPECT_FALSE(PauseShown(b));
  ++b.engine().returns;
  b.game.Step();
  EXPECT_TRUE(PauseShown(b));
  EXPECT_TRUE(b.engine().time.paused);
  b.game.Step();  // one return, one pause: P resumes for good
  b.game.Key(KeyCode::P);
  b.game.Step();
  EXPECT_FALSE(PauseShown(b));
}

TEST(Pause, DoesNotOpenOverAnotherDialog) {
  Battle b;
  b.unit().TakeDamage(1'000'000);
  b.game.RunFor(2.2);
  ASSERT_TRUE(b.hud().endGameScreen->activeSelf());
  b.game.Key(KeyCode::P);
  EXPECT_FALSE(PauseShown(b));
  EXPECT_FALSE(b.engine().time.paused);
}

TEST(Pause, ItsSwitchesSetTheStoredSoundSwitchesLikeTheSettings) {
  Battle b;
  b.game.Tap("PauseButton");
  Slider& music = *b.game.Get<Slider>("PauseMusicSlider");
  Slider& effects = *b.game.Get<Slider>("PauseSFXSlider");
  EXPECT_EQ(music.value(), 1);
  EXPECT_EQ(effects.value(), 1);
  music.SetValue(0);  // as a press on its left end does
  effects.SetValue(0);
  EXPECT_EQ(b.game.store().GetInt("hasMusic", 1), 0);
  EXPECT_EQ(b.game.store().GetInt("hasSFX", 1), 0);
  EXPECT_FALSE(b.game.Get<AudioSource>("MusicSource")->isPlaying());
  b.game.Tap("ResumeButton");

  // The settings' own sliders say the same, and the next pause shows what they hold.
  ASSERT_NE(b.scene().FindObjectOfType<MusicManager>(), nullptr);
  EXPECT_EQ(b.scene().FindObjectOfType<MusicManager>()->musicToggle->value(), 0);
  EXPECT_EQ(SFXManager::Instance->sfxToggle->value(), 0);
  SFXManager::Instance->sfxToggle->SetValue(1);
  b.game.Tap("PauseButton");
  EXPECT_EQ(effects.value(), 1);
}

TEST(Pause, TheMenuControlLeavesTheBattleWithTheStoreWrittenAndACarriedTurretHome) {
  TempDir dir;
  Battle b(SavedGame({{0, 3}}), dir.path());
  b.game.Press("Slot0");  // carried, not yet dropped
  ASSERT_EQ(IdIn(0), -1);
  b.game.Key(KeyCode::P);
  ASSERT_TRUE(PauseShown(b));
  // The pointer is still down on the turret, so the menu control is used by its own press.
  b.game.Get<Button>("MenuButton")->Press();
  b.game.Step();
  EXPECT_EQ(b.engine().scenes().activeName(), "Menu");
  EXPECT_FALSE(b.engine().time.paused);
  EXPECT_EQ(b.game.store().pendingCount(), 0u);
  EXPECT_EQ(StoreFile(dir.path())["Slot_0"], "3");
}

}  // namespace
}  // namespace mf::test
