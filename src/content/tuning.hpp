#pragma once
// Tuning: every number of the game that balancing may change, grouped by what it tunes. The
// defaults here (and, for the waves, in battle/wave_numbers.hpp) are the game as shipped;
// assets/tuning.json holds the same values under the same names (a test keeps the two equal),
// and a file given with --tuning overrides any subset.
// docs/tuning.md lists every key with its unit and default, and the rules that stay constants
// in code.
//
// The content builds its templates and scene objects from the Tuning registered with the engine
// (RegisterGame): a changed file takes effect at the next start, with no rebuild.
// Units: seconds are game seconds (scaled by the time scale) unless a field says otherwise;
// distances and speeds are world units (the view is 9 × 16 units).
#include <string>
#include <vector>

#include "battle/foe_numbers.hpp"
#include "battle/wave_numbers.hpp"

namespace mf::content {

struct Tuning {
  /// The turret catalogue: one level per entry, damage growing geometrically, the shot interval
  /// falling evenly from the first level to the last.
  struct Turrets {
    int levels = 10;               ///< catalogue entries (ten slots make ten levels at most)
    float baseDamage = 500;        ///< damage of a level-1 turret's shot
    float damageGrowth = 1.5f;     ///< damage factor from one level to the next
    float firstAttackRate = 0.4f;  ///< seconds between shots at level 1
    float lastAttackRate = 0.07f;  ///< seconds between shots at the last level
    float bulletSpeed = 16;        ///< world units a second
    bool operator==(const Turrets&) const = default;
  };

  /// One kind of enemy's base values; each life adds the wave's bonus (Waves).
  using Enemy = EnemyNumbers;
  struct Enemies {
    Enemy knight{600, 10, 0.45f, 3.0f, 0.9f, 0.0f};
    Enemy archer{300, 6, 0.5f, 5.5f, 3.4f, 3.5f};
    Enemy mage{420, 13, 0.45f, 8.0f, 3.8f, 2.2f};
    bool operator==(const Enemies&) const = default;
  };

  /// One boss's base values; at spawn its health is multiplied and its damage raised (Waves).
  using King = KingNumbers;
  struct Kings {
    King knight{1250, 28, 8, 0.35f, 1.5f, 2.5f, 1.7f, 3.5f, 2.0f};
    King archer{800, 15, 8, 0.3f, 1.6f, 2.5f, 3.6f, 4.0f, 2.0f};
    King mage{800, 13, 9, 0.3f, 1.8f, 2.2f, 3.8f, 3.5f, 2.2f};
    bool operator==(const Kings&) const = default;
  };

  /// A shot's trigger radius (world units; the bright core of its picture). A homing shot's
  /// speed is its shooter's (enemies.mage.projectileSpeed, kings.*.projectile2Speed).
  struct Shot {
    float radius = 0.1f;
    bool operator==(const Shot&) const = default;
  };
  struct Shots {
    Shot bullet{0.05f};
    Shot arrow{0.06f};
    Shot mageShot{0.1f};
    Shot orb{0.12f};
    Shot kingShot{0.14f};
    bool operator==(const Shots&) const = default;
  };

  /// The wave director: how big each wave is, how its enemies grow, how they are spaced.
  using Waves = WaveNumbers;

  /// The shield panel: the keep's starting health and the upgrade's price.
  struct Shield {
    int startHealth = 5500;
    int cost = 6000;         ///< coins for the first upgrade
    int costMultiplier = 8;  ///< the price is multiplied by this after each upgrade
    bool operator==(const Shield&) const = default;
  };

  /// The wave-complete payout and the drops' reward list.
  struct Rewards {
    int killReward = 35;  ///< coins per enemy killed, paid by the wave dialog
    /// What the drop plane may offer, drawn uniformly (a name listed twice is twice as likely).
    std::vector<std::string> drops{"Upgrade Fire Rate", "Damage Upgrade", "Speed Up",
                                   "x4 Reward Box"};
    bool operator==(const Rewards&) const = default;
  };

  /// The free reward chest: it fills, places a box on the board, rests, fills again.
  struct Chest {
    float fillSeconds = 44;
    float restSeconds = 1;
    bool operator==(const Chest&) const = default;
  };

  /// The drop plane's schedule.
  struct DropPlane {
    float firstSeconds = 30;      ///< before the first flight
    float intervalSeconds = 900;  ///< from one flight's start to the next
    float flightSeconds = 9;      ///< to cross the battlefield (the time a player has to tap it)
    bool operator==(const DropPlane&) const = default;
  };

  /// The prize wheel: one piece's chance (per cent of the total) and the amount its log line
  /// names. The pieces' labels pick their effects and stay in code.
  struct Piece {
    int amount = 1;
    float chance = 0;
    bool operator==(const Piece&) const = default;
  };
  struct Wheel {
    float freeSpinSeconds = 240;  ///< from one free spin to the next
    Piece box1{1, 25};            ///< "x1 Reward Box"
    Piece fireRate{1, 15};        ///< "Upgrade Fire Rate"
    Piece damage{5, 15};          ///< "Damage Upgrade"
    Piece box2{2, 20};            ///< "x2 Reward Box"
    Piece speedUp{2, 15};         ///< "Speed Up"
    Piece box4{4, 10};            ///< "x4 Reward Box"
    bool operator==(const Wheel&) const = default;
  };

  /// Buying turrets and the starting purse.
  struct Prices {
    int startingCost = 100;            ///< coins for the first turret of a new game
    float incrementPercentage = 0.2f;  ///< the price rises by this fraction a purchase
    int startingBalance = 850;         ///< coins of a new game
    bool operator==(const Prices&) const = default;
  };

  /// The XP table: the total for level n is first × n^exponent, rounded to tens.
  struct Xp {
    int levels = 30;  ///< rows of the table
    float first = 60;
    float exponent = 1.85f;
    bool operator==(const Xp&) const = default;
  };

  /// Timers the scenes set.
  struct Timers {
    float menuLoadingSeconds = 2;  ///< the menu's loading panel stays up at least this long
    float bossWarningSeconds = 3;  ///< "BOSS INCOMING" comes this long before a boss wave
    bool operator==(const Timers&) const = default;
  };

  Turrets turrets;
  Enemies enemies;
  Kings kings;
  Shots shots;
  Waves waves;
  Shield shield;
  Rewards rewards;
  Chest chest;
  DropPlane dropPlane;
  Wheel wheel;
  Prices prices;
  Xp xp;
  Timers timers;
  bool operator==(const Tuning&) const = default;
};

}  // namespace mf::content
