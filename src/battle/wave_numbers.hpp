#pragma once
// WaveNumbers: how big each wave is, how its enemies grow and how they are spaced. The wave
// director (Game::waves) is given them whole by the scene, from the game's tuning, which keeps
// them under the keys "waves.*"; the defaults are the game as shipped.
namespace mf {

struct WaveNumbers {
  /// A regular wave of number n brings enemiesPerWaveNumber × n enemies, each starting its life
  /// with its template's health + healthPerWaveNumber × n and damage + damagePerWaveNumber × n.
  int enemiesPerWaveNumber = 5;
  int healthPerWaveNumber = 100;
  int damagePerWaveNumber = 1;
  /// A wave number divisible by bossEvery brings the boss alone, with its template's health ×
  /// bossHealthFactor × n and both damages + bossDamagePerWaveNumber × n.
  int bossEvery = 10;
  int bossHealthFactor = 3;
  int bossDamagePerWaveNumber = 2;
  /// Game seconds before an enemy's spawn, drawn from [min, max]: the long pause before each
  /// third of the wave (and its first enemy), the short one before every other.
  float longPauseMin = 1.0f;
  float longPauseMax = 2.0f;
  float shortPauseMin = 0.1f;
  float shortPauseMax = 0.75f;
  /// World units an enemy may land off its spawn point, on x and on y.
  float spawnJitter = 1.0f;
  /// Game seconds from the last kill to the stored wave and its dialog; from the dialog's close
  /// to the next wave's first pause; from the keep's fall (or the win) to its screen.
  float waveEndSeconds = 2.0f;
  float nextWaveSeconds = 5.0f;
  float endScreenSeconds = 2.0f;

  bool operator==(const WaveNumbers&) const = default;
};

}  // namespace mf
