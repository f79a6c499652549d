#pragma once
// The table of Tuning's fields: each one's key in the tuning file and the values it accepts.
// The reader, the writer and the tests walk the same table, so a field added to Tuning and
// here is read, printed and checked at once. docs/tuning.md says the same for people.
#include <climits>
#include <string>
#include <vector>

#include "content/tuning.hpp"

namespace mf::content {

struct IntRange {
  long long min, max;
};
struct FloatRange {
  float min, max;
};
/// The names a list field may hold.
using Names = std::vector<const char*>;

namespace tuning_detail {
constexpr IntRange kPositive{1, INT_MAX};
constexpr IntRange kNonNegative{0, INT_MAX};
constexpr FloatRange kSeconds{0, 86400};  // a day: more is a typo, not a setting
// Seconds between a foe's attacks. The floor bounds the shots a foe can have alive (a shot
// lives kLifeSeconds at most) and so what one game second can cost.
constexpr FloatRange kRate{0.1f, 3600};
constexpr FloatRange kSpeed{0, 100};  // world units a second: the view is 9 wide
constexpr FloatRange kReach{0, 100};  // world units
// A shot's trigger circle: the physics hashes it into cells of half a unit, so a wide one
// costs every frame it flies (a radius of 5 is 400 cells, against 1 to 4 for the shipped shots).
constexpr FloatRange kShotRadius{0.001f, 0.5f};
// Seconds between a turret's shots: ten slots at the floor fire 200 shots a second.
constexpr FloatRange kTurretRate{0.05f, 60};

template <class E, class F>
void Enemy(const std::string& at, E& e, F& f) {
  f((at + ".health").c_str(), e.health, kPositive);
  f((at + ".damage").c_str(), e.damage, kNonNegative);
  f((at + ".moveSpeed").c_str(), e.moveSpeed, kSpeed);
  f((at + ".attackRate").c_str(), e.attackRate, kRate);
  f((at + ".attackRange").c_str(), e.attackRange, kReach);
  f((at + ".projectileSpeed").c_str(), e.projectileSpeed, kSpeed);
}

template <class K, class F>
void King(const std::string& at, K& k, F& f) {
  f((at + ".health").c_str(), k.health, kPositive);
  f((at + ".damage1").c_str(), k.damage1, kNonNegative);
  f((at + ".damage2").c_str(), k.damage2, kNonNegative);
  f((at + ".moveSpeed").c_str(), k.moveSpeed, kSpeed);
  f((at + ".attack1Rate").c_str(), k.attack1Rate, kRate);
  f((at + ".attack2Rate").c_str(), k.attack2Rate, kRate);
  f((at + ".attackRange").c_str(), k.attackRange, kReach);
  f((at + ".projectile1Speed").c_str(), k.projectile1Speed, kSpeed);
  f((at + ".projectile2Speed").c_str(), k.projectile2Speed, kSpeed);
}

template <class S, class F>
void Shot(const std::string& at, S& s, F& f) {
  f((at + ".radius").c_str(), s.radius, kShotRadius);
}

template <class P, class F>
void Piece(const std::string& at, P& p, F& f) {
  f((at + ".amount").c_str(), p.amount, kNonNegative);
  f((at + ".chance").c_str(), p.chance, FloatRange{0, 100});
}
}  // namespace tuning_detail

/// Calls f(key, field, accepted) for every field of `t` (a Tuning or a const Tuning), in the
/// order of the groups in Tuning. `accepted` is an IntRange, a FloatRange or Names.
template <class T, class F>
void EachTuningField(T& t, F& f) {
  using namespace tuning_detail;
  // At least two levels: the shot interval is spread from the first to the last. The art has
  // fifteen turret pictures.
  f("turrets.levels", t.turrets.levels, IntRange{2, 15});
  f("turrets.baseDamage", t.turrets.baseDamage, FloatRange{1, 1e9f});
  f("turrets.damageGrowth", t.turrets.damageGrowth, FloatRange{1, 10});
  f("turrets.firstAttackRate", t.turrets.firstAttackRate, kTurretRate);
  f("turrets.lastAttackRate", t.turrets.lastAttackRate, kTurretRate);
  f("turrets.bulletSpeed", t.turrets.bulletSpeed, FloatRange{0.1f, 100});

  Enemy("enemies.knight", t.enemies.knight, f);
  Enemy("enemies.archer", t.enemies.archer, f);
  Enemy("enemies.mage", t.enemies.mage, f);

  King("kings.knight", t.kings.knight, f);
  King("kings.archer", t.kings.archer, f);
  King("kings.mage", t.kings.mage, f);

  Shot("shots.bullet", t.shots.bullet, f);
  Shot("shots.arrow", t.shots.arrow, f);
  Shot("shots.mageShot", t.shots.mageShot, f);
  Shot("shots.orb", t.shots.orb, f);
  Shot("shots.kingShot", t.shots.kingShot, f);

  f("waves.enemiesPerWaveNumber", t.waves.enemiesPerWaveNumber, IntRange{1, 1000});
  f("waves.healthPerWaveNumber", t.waves.healthPerWaveNumber, kNonNegative);
  f("waves.damagePerWaveNumber", t.waves.damagePerWaveNumber, kNonNegative);
  f("waves.bossEvery", t.waves.bossEvery, kPositive);
  f("waves.bossHealthFactor", t.waves.bossHealthFactor, kPositive);
  f("waves.bossDamagePerWaveNumber", t.waves.bossDamagePerWaveNumber, kNonNegative);
  f("waves.longPauseMin", t.waves.longPauseMin, FloatRange{0, 60});
  f("waves.longPauseMax", t.waves.longPauseMax, FloatRange{0, 60});
  f("waves.shortPauseMin", t.waves.shortPauseMin, FloatRange{0, 60});
  f("waves.shortPauseMax", t.waves.shortPauseMax, FloatRange{0, 60});
  f("waves.spawnJitter", t.waves.spawnJitter, FloatRange{0, 4});
  f("waves.waveEndSeconds", t.waves.waveEndSeconds, kSeconds);
  f("waves.nextWaveSeconds", t.waves.nextWaveSeconds, kSeconds);
  f("waves.endScreenSeconds", t.waves.endScreenSeconds, kSeconds);

  f("shield.startHealth", t.shield.startHealth, kPositive);
  f("shield.cost", t.shield.cost, kPositive);
  f("shield.costMultiplier", t.shield.costMultiplier, kPositive);

  f("rewards.killReward", t.rewards.killReward, kNonNegative);
  f("rewards.drops", t.rewards.drops,
    Names{"Upgrade Fire Rate", "Damage Upgrade", "Speed Up", "x4 Reward Box"});

  f("chest.fillSeconds", t.chest.fillSeconds, FloatRange{0.01f, 86400});
  f("chest.restSeconds", t.chest.restSeconds, kSeconds);

  f("dropPlane.firstSeconds", t.dropPlane.firstSeconds, kSeconds);
  f("dropPlane.intervalSeconds", t.dropPlane.intervalSeconds, FloatRange{0.01f, 86400});
  f("dropPlane.flightSeconds", t.dropPlane.flightSeconds, FloatRange{0.1f, 3600});

  f("wheel.freeSpinSeconds", t.wheel.freeSpinSeconds, kSeconds);
  Piece("wheel.box1", t.wheel.box1, f);
  Piece("wheel.fireRate", t.wheel.fireRate, f);
  Piece("wheel.damage", t.wheel.damage, f);
  Piece("wheel.box2", t.wheel.box2, f);
  Piece("wheel.speedUp", t.wheel.speedUp, f);
  Piece("wheel.box4", t.wheel.box4, f);

  f("prices.startingCost", t.prices.startingCost, kPositive);
  f("prices.incrementPercentage", t.prices.incrementPercentage, FloatRange{0, 10});
  f("prices.startingBalance", t.prices.startingBalance, kNonNegative);

  f("xp.levels", t.xp.levels, IntRange{1, 1000});
  f("xp.first", t.xp.first, FloatRange{1, 1e9f});
  f("xp.exponent", t.xp.exponent, FloatRange{0, 10});

  f("timers.menuLoadingSeconds", t.timers.menuLoadingSeconds, FloatRange{0, 600});
  f("timers.bossWarningSeconds", t.timers.bossWarningSeconds, FloatRange{0, 60});
}

/// The fields that are the two ends of one range: the first may not exceed the second. Each
/// end is checked against its own range above first.
struct OrderedPair {
  const char* lowKey;
  const char* highKey;
  float (*low)(const Tuning&);
  float (*high)(const Tuning&);
};
inline const std::vector<OrderedPair>& TuningOrderedPairs() {
  static const std::vector<OrderedPair> pairs = {
      {"waves.longPauseMin", "waves.longPauseMax",
       [](const Tuning& t) { return t.waves.longPauseMin; },
       [](const Tuning& t) { return t.waves.longPauseMax; }},
      {"waves.shortPauseMin", "waves.shortPauseMax",
       [](const Tuning& t) { return t.waves.shortPauseMin; },
       [](const Tuning& t) { return t.waves.shortPauseMax; }},
  };
  return pairs;
}

}  // namespace mf::content
