#pragma once
// Game: the director of the battle, one per battle scene, published as Game::game.
//
// Its course: a 5 s countdown on the HUD's startText, then the spawn loop for as long as the
// scene lives. Each wave is spawned from the object pool at the spawn points (the boss alone
// when the wave number is a multiple of bossEvery, 10); when its last enemy is spawned and every
// enemy is gone, the wave-end routine waits waveEndSeconds (2 s), stores the number of the
// cleared wave under "CurrentWave", opens the wave dialog and raises the number; about
// nextWaveSeconds (5 s) after the clear the next wave begins.
//
// Wave numbering: NextWave and the start of every wave both add 1, so the number rises by 2 a
// wave. From a stored value s the first wave is s + 2 (a fresh game plays 2, 4, 6, 8, then the
// boss at 10); every stored value is a cleared wave, so a restart replays the wave that was lost.
//
// A dialog over the game holds the battle (held()): a reward (the wheel, a drop, a new turret, a
// level-up), the wave's result or the settings keep the player's hands off the board and the
// shield, so while one shows the foes and the turret stand and every shot stops in the air.
// The director's own clock runs on: the next wave begins and spawns about nextWaveSeconds after
// a clear as ever, its foes standing where they enter until the dialog is closed.
//
// Every hit in the battle starts a camera shake on the director (ShakeCam; none with reduced
// motion, shell/comfort.hpp). The keys: Q adds 5
// to the player unit's damage, E sets its attackRate to 0.05, Escape quits (or, while the game
// is paused, resumes it).
#include <vector>

#include "battle/battle_news.hpp"
#include "battle/enemy_type.hpp"
#include "battle/wave_numbers.hpp"
#include "platform/audio.hpp"
#include "platform/camera_shake.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"
#include "platform/template.hpp"

namespace mf {

class UI;
class Player;
class Enemy;
class FlyingCoins;
class PauseManager;

class Game : public Component {
 public:
  /// The living enemies of the current wave (and the boss): the spawn loop adds them, each
  /// removes itself when it dies, NextWave empties the list.
  std::vector<Ref<GameObject>> curEnemies;
  /// True from the last spawn of a wave until the update sees curEnemies empty.
  bool waveActive = false;
  int waveCount = 0;
  /// Set only by WinGame.
  bool gameDone = false;
  /// True while the countdown before the first wave runs.
  bool countingDown() const { return countingDown_; }
  /// True while a dialog stands over the game: the battle holds (as of this frame's step).
  bool held() const { return held_; }
  /// held() of the live director, false without one.
  static bool BattleHeld() { return game && game->held(); }
  /// Where enemies are placed (at least one).
  std::vector<Ref<GameObject>> spawnPoints;
  /// The battle camera's object, which ShakeCam moves.
  Ref<GameObject> cam;
  Template* knightPrefab = nullptr;
  Template* archerPrefab = nullptr;
  Template* magePrefab = nullptr;
  Template* kingPrefab = nullptr;
  static inline Ref<Game> game;
  Ref<UI> ui;
  /// The player unit, which every enemy chases.
  Ref<Player> player;
  /// The type pattern of regular waves: enemy i of a wave gets the type of entry
  /// i mod size (only `type` is read). At least one entry.
  std::vector<Ref<Enemy>> enemies;
  /// Kills over the whole battle; never reset while the scene lives.
  int EnemiesKilled = 0;
  /// The highest wave number this game has begun, stored under "BestWave" as it rises (no flush
  /// of its own: it reaches the disk with the wave's end). A save without it starts from its
  /// stored cleared wave.
  int bestWave = 0;
  static constexpr const char* kBestWaveKey = "BestWave";
  /// The store key of the last cleared wave (waveCount), read by the board's guide and the
  /// scene data as well.
  static constexpr const char* kWaveKey = "CurrentWave";
  /// The number of the wave last begun (the one being fought, or lost); 0 before the first.
  int waveReached() const { return waveReached_; }
  /// Shows a killing blow's coins flying to the coin label (optional).
  Ref<FlyingCoins> flyingCoins;
  /// Set by the scene: who hears of hits, cleared waves and the wave dialog.
  BattleNews news;
  /// The battle's pause (optional): while it is paused, Escape resumes instead of quitting.
  Ref<PauseManager> pause;
  /// Played when the wave dialog opens and when the end screen shows, while the stored
  /// "hasSFX" reads 1 at that moment; on the director's own audio source.
  const AudioClip* waveClearedClip = nullptr;
  const AudioClip* defeatClip = nullptr;
  Ref<AudioSource> audioSource;

  /// The waves' numbers (the scene sets them from the game's tuning; these are the game's own).
  WaveNumbers waves;
  /// Game seconds before a boss wave begins that the HUD warns of it ("BOSS INCOMING", with
  /// bossWarningClip): in the pause after the clear before it (UI::BossWarning), or, when the
  /// battle opens on one, on the countdown's label ("BOSS INCOMING" over its digit, from the
  /// digit that many seconds before the end). 0: no warning.
  float bossWarningSeconds = 3.0f;
  const AudioClip* bossWarningClip = nullptr;
  /// The wave number `wave` brings the boss.
  bool IsBossWave(int wave) const { return waves.bossEvery > 0 && wave % waves.bossEvery == 0; }

  void Awake() override;
  /// Loads "CurrentWave" (0 when absent) and starts the countdown.
  void Start() override;
  /// Notices a cleared wave; answers Q, E and Escape (quit, or resume a pause).
  void Update() override;

  /// The countdown: "BEGINS IN" with 4, 3, 2, 1 a second apart, the label growing by 0.15 on
  /// x and y each time; then NextWave and the spawn loop.
  Routine StartGameTimer();
  /// Opens the wave dialog for the battle's kills (when there are any), empties curEnemies,
  /// adds 1 to waveCount and starts the HUD's wave animation.
  void NextWave();
  /// The spawn loop; it never ends while the scene lives (nor after the player unit is gone,
  /// when it stops at its next spawn).
  Routine EnemySpawnLoop();
  /// The template for a type, or nullptr for a value outside the enumeration.
  Template* GetEnemyToSpawn(EnemyType e) const;
  /// 2 s after a clear: store the wave number, then NextWave (nothing once gameDone is set).
  Routine WaveEndTimer();
  /// Stores waveCount under "CurrentWave" and writes the store out at once.
  void SaveCurrentWave();

  void EndGame();
  /// The lost-game routine: 2 s, then the HUD's end screen and a shake.
  Routine EndGameTimer();
  void WinGame();
  Routine WinGameTimer();

  /// Starts ShakeCam on the director.
  void Shake(float duration, float amount, float intensity);
  /// Moves the camera toward random points within `amount` of (0, 0, −10) for `dur` seconds,
  /// by the fraction intensity × frame time a frame. Shakes overlap; when the last one ends,
  /// the camera is back exactly where it stood before the first began.
  Routine ShakeCam(float dur, float amount, float intensity);

 private:
  void PlayEffect(const AudioClip* clip);
  /// The sound and the HUD's warning of the boss to come.
  void WarnOfBoss();
  /// Set from a clear until its NextWave: the number rises once more before the next wave.
  bool nextWavePending_ = false;
  int currentEnemyCount = 0;
  int i = 0;  // the next enemy of the wave
  ShakeRest camRest_;
  bool countingDown_ = false;
  bool held_ = false;
  int waveReached_ = 0;
};

}  // namespace mf
