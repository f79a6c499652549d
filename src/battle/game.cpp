/*
 * Directs the battle through routines that hand over to one another. Start loads the stored wave
 * and runs the countdown, which calls NextWave and then starts EnemySpawnLoop. The loop fills
 * curEnemies and raises waveActive; Update sees the list empty, lowers the flag and starts
 * WaveEndTimer, which saves and calls NextWave. Meanwhile the loop waits on the same list and then
 * runs its own pause before the next wave. Both sides raise waveCount, so the order of saving,
 * NextWave and the loop's next round decides which number is stored and fought.
 */
#include "battle/game.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/enemy.hpp"
#include "battle/king.hpp"
#include "battle/pause_manager.hpp"
#include "battle/player.hpp"
#include "battle/ui.hpp"
#include "platform/camera_shake.hpp"
#include "platform/catalogue.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/saturating.hpp"
#include "platform/scene.hpp"
#include "platform/text.hpp"
#include "shell/comfort.hpp"
#include "shell/sfx_manager.hpp"

namespace mf {

namespace {
constexpr float kCountdownGrowth = 0.15f;

std::string CountdownText(int digit, bool bossComing) {
  // Smaller than "BEGINS IN": the label grows by 0.15 a second and the words are longer.
  if (bossComing) return Format(Tr("<size=44>BOSS INCOMING</size>\n<size=150>{0}</size>"), digit);
  return Format(Tr("BEGINS IN\n<size=150>{0}</size>"), digit);
}
}  // namespace

void Game::Awake() {
  game = this;
}

void Game::Start() {
  // Every value the game stores here is a cleared wave, so it is never negative; a store that
  // says otherwise starts from the beginning rather than on a boss "wave 0" with no health.
  Prefs& prefs = engine().prefs();
  waveCount = std::max(0, prefs.GetInt(kWaveKey, 0));
  bestWave = std::max(waveCount, prefs.GetInt(kBestWaveKey, 0));
  StartRoutine(StartGameTimer());
}

void Game::Update() {
  // Built before the foes and the shots, the director sets this before their steps read it.
  held_ = scene().ui().AnyDialogOpen();
  // The flag goes up only after a wave's last spawn, so a list that empties while foes are still
  // arriving is no clear. Lowering it here keeps the next frames from starting a second timer for
  // the same wave.
  if (waveActive && curEnemies.empty()) {
    waveActive = false;
    StartRoutine(WaveEndTimer());
  }
  const Input& input = engine().input;
  if (input.GetKeyDown(KeyCode::Q) && player) {
    player->damage = BoundedAdd(player->damage, 5);
    StartRoutine(ShakeCam(0.15f, 0.15f, 30));
  }
  if (input.GetKeyDown(KeyCode::E) && player) {
    player->attackRate = 0.05f;
    StartRoutine(ShakeCam(0.15f, 0.15f, 30));
  }
  if (input.GetKeyDown(KeyCode::Escape)) {
    if (pause && pause->isPaused()) {
      pause->Resume();
    } else if (!engine().canQuit) {
      if (pause) pause->Pause();  // a program that cannot end offers its pause instead
    } else {
      engine().Quit();
    }
  }
}

Routine Game::StartGameTimer() {
  countingDown_ = true;
  if (ui && ui->startText) ui->startText->gameObject().SetActive(true);
  co_await Seconds(1);
  // The digit shown when the first wave (the stored one + 2) is this many seconds away.
  const int warnAt = bossWarningSeconds > 0
                         ? std::clamp(static_cast<int>(std::ceil(bossWarningSeconds)), 1, 4)
                         : 0;
  // The countdown's own label carries the warning from then on: it stands where a second
  // label would cover its lines.
  bool warned = false;
  // A warning time of 2.5 s rounds up to digit 3, and anything above 4 s is held to digit 4. With
  // 0, warnAt matches no digit.
  for (int digit = 4; digit >= 1; --digit) {
    if (digit == warnAt && IsBossWave(BoundedAdd(waveCount, 2))) {
      warned = true;
      PlayEffect(bossWarningClip);
    }
    if (ui && ui->startText) {
      Text& label = *ui->startText;
      label.text = CountdownText(digit, warned);
      Vector3& scale = label.transform().localScale;
      scale.x += kCountdownGrowth;
      scale.y += kCountdownGrowth;
    }
    co_await Seconds(1);
  }
  if (ui && ui->startText) ui->startText->gameObject().SetActive(false);
  countingDown_ = false;
  // NextWave goes first because it empties the list the loop fills. It also adds the first of the
  // two steps: a stored 4 becomes 5 here and 6 in the loop.
  NextWave();
  StartRoutine(EnemySpawnLoop());
}

void Game::NextWave() {
  // On the call from the countdown nothing has been killed yet, so no result opens.
  if (EnemiesKilled != 0 && news.waveCleared) {
    news.waveCleared(EnemiesKilled);
    PlayEffect(waveClearedClip);
  }
  curEnemies.clear();
  nextWavePending_ = false;
  waveCount = BoundedAdd(waveCount, 1);
  if (ui) ui->StartRoutine(ui->NextWaveAnim());
}

Template* Game::GetEnemyToSpawn(EnemyType e) const {
  switch (e) {
    case EnemyType::Knight:
      return knightPrefab;
    case EnemyType::Archer:
      return archerPrefab;
    case EnemyType::Mage:
      return magePrefab;
  }
  return nullptr;
}

Routine Game::EnemySpawnLoop() {
  for (;;) {
    waveCount = BoundedAdd(waveCount, 1);
    waveReached_ = waveCount;
    if (waveCount > bestWave) {
      bestWave = waveCount;
      engine().prefs().SetInt(kBestWaveKey, bestWave);
    }
    currentEnemyCount = BoundedMul(waves.enemiesPerWaveNumber, waveCount);
    Random& random = engine().random;
    const int pointCount = static_cast<int>(spawnPoints.size());

    if (waves.bossEvery > 0 && waveCount % waves.bossEvery == 0) {
      if (!player) co_return;  // the battle is lost: nothing more is spawned
      const int index = random.Range(pointCount);
      // A null or absent spawn point leaves the world origin as the place.
      const Vector3 at = index < pointCount && spawnPoints[index]
                             ? spawnPoints[index]->transform().position()
                             : Vector3{};
      if (kingPrefab) {
        GameObject& object = scene().pool().Spawn(*kingPrefab, at, 0);
        King* king = object.GetComponent<King>();
        const King* fresh = kingPrefab->prototype().GetComponent<King>();
        if (king && fresh) {
          // With a template health of 100, wave 10 and a factor of 2, the king starts at 2000. The
          // product is formed wider than int and then clamped.
          king->BeginLife(
              *fresh,
              ClampToInt32(static_cast<long long>(fresh->health) * waveCount *
                           waves.bossHealthFactor),
              BoundedAdd(fresh->damage1, 1LL * waves.bossDamagePerWaveNumber * waveCount),
              BoundedAdd(fresh->damage2, 1LL * waves.bossDamagePerWaveNumber * waveCount));
          king->target = &player->gameObject();
        }
        curEnemies.push_back(&object);
      }
    } else {
      // Integer division: 12 foes give 4, so long pauses come before foes 0, 4 and 8. With fewer
      // than 3 foes it gives 0, and the test for that below also prevents a modulo by zero.
      const int longPauseEvery = currentEnemyCount / 3;
      for (i = 0; i < currentEnemyCount; ++i) {
        const bool longPause = longPauseEvery > 0 && i % longPauseEvery == 0;
        const float pause = longPause ? random.Range(waves.longPauseMin, waves.longPauseMax)
                                      : random.Range(waves.shortPauseMin, waves.shortPauseMax);
        co_await Seconds(pause);

        // Tested after each pause, because the player unit can fall during it and is dereferenced
        // below.
        if (!player) co_return;
        if (enemies.empty()) break;
        const Ref<Enemy>& pattern = enemies[i % enemies.size()];
        Template* prefab = pattern ? GetEnemyToSpawn(pattern->type) : nullptr;
        // The jitter and the point are drawn before a missing template is skipped, so such an
        // entry makes the same draws here as one that spawns.
        const float dx = random.Range(-waves.spawnJitter, waves.spawnJitter);
        const float dy = random.Range(-waves.spawnJitter, waves.spawnJitter);
        const int index = random.Range(pointCount);
        if (!prefab) continue;
        Vector3 at = index < pointCount && spawnPoints[index]
                         ? spawnPoints[index]->transform().position()
                         : Vector3{};
        at.x += dx;
        at.y += dy;
        GameObject& object = scene().pool().Spawn(*prefab, at, 0);
        Enemy* enemy = object.GetComponent<Enemy>();
        // The base numbers come from the prototype: the copy's own health and damage were
        // overwritten by its last life, and adding to them would pile up the bonuses.
        const Enemy* fresh = prefab->prototype().GetComponent<Enemy>();
        if (enemy && fresh) {
          enemy->BeginLife(BoundedAdd(fresh->health, 1LL * waves.healthPerWaveNumber * waveCount),
                           BoundedAdd(fresh->damage, 1LL * waves.damagePerWaveNumber * waveCount));
          enemy->target = &player->gameObject();
        }
        curEnemies.push_back(&object);
      }
    }

    // Raised even if the wave spawned nothing; Update then finds the list empty and treats the
    // wave as cleared.
    waveActive = true;
    co_await Until([this] { return curEnemies.empty(); });
    // An unset hook counts as no result showing.
    co_await Until([this] { return !news.resultShowing || !news.resultShowing(); });
    // The warning comes in the pause, bossWarningSeconds before a boss wave begins.
    const float lead = std::clamp(bossWarningSeconds, 0.0f, waves.nextWaveSeconds);
    // The lead is taken out of the pause, not added to it: with 5 s and a lead of 3 s, the loop
    // waits 2 s, warns, then waits 3 s.
    co_await Seconds(waves.nextWaveSeconds - lead);
    // Two steps remain if WaveEndTimer has not yet called NextWave, otherwise one. After wave 8
    // that is 8 + 2 or 9 + 1, and both give 10.
    const int coming = BoundedAdd(waveCount, nextWavePending_ ? 2 : 1);
    if (lead > 0 && player && IsBossWave(coming)) WarnOfBoss();
    co_await Seconds(lead);
  }
}

Routine Game::WaveEndTimer() {
  if (gameDone) co_return;
  nextWavePending_ = true;
  co_await Seconds(waves.waveEndSeconds);
  // Saved before NextWave adds its 1, so clearing wave 8 stores 8, not 9.
  SaveCurrentWave();
  NextWave();
}

void Game::SaveCurrentWave() {
  Prefs& prefs = engine().prefs();
  prefs.SetInt(kWaveKey, waveCount);
  // A failed write is only logged; the battle goes on with the number in memory.
  if (!prefs.Save()) engine().log.Error("the wave could not be saved: " + prefs.lastError());
}

void Game::EndGame() {
  StartRoutine(EndGameTimer());
}

Routine Game::EndGameTimer() {
  co_await Seconds(waves.endScreenSeconds);
  if (ui && ui->endGameScreen) ui->endGameScreen->SetActive(true);
  PlayEffect(defeatClip);
  StartRoutine(ShakeCam(0.1f, 0.1f, 50));
}

void Game::WarnOfBoss() {
  PlayEffect(bossWarningClip);
  if (ui) ui->StartRoutine(ui->BossWarning(bossWarningSeconds));
}

void Game::PlayEffect(const AudioClip* clip) {
  // The switch as it stands now, not as it stood when the battle began.
  if (clip && audioSource && SFXManager::EffectsOn(engine())) audioSource->PlayOneShot(*clip);
}

void Game::WinGame() {
  // Set before the delay, so the boss bar hides without waiting for the win screen, and a
  // WaveEndTimer started from now on returns at once.
  gameDone = true;
  StartRoutine(WinGameTimer());
}

Routine Game::WinGameTimer() {
  gameDone = true;
  co_await Seconds(waves.endScreenSeconds);
  if (ui && ui->winScreen) ui->winScreen->SetActive(true);
}

void Game::Shake(float duration, float amount, float intensity) {
  StartRoutine(ShakeCam(duration, amount, intensity));
}

Routine Game::ShakeCam(float dur, float amount, float intensity) {
  // With less motion asked for, a shake of no length: the camera stays at its rest.
  const float length = Comfort::ReducedMotion(engine()) ? 0.0f : dur;
  // ShakeCam only passes on this routine, so the motion setting is read when a shake is requested,
  // not while it runs. Every shake shares camRest_, which lets overlapping ones return to one rest
  // position.
  return ShakeCamera(*this, cam, camRest_, length, amount, intensity);
}

}  // namespace mf
