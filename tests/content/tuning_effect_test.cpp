// Every tuning key does something: set to a new value, it changes what the built game holds or
// shows. A key that every user of it overwrites (or that nothing reads) fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "battle/enemy.hpp"
#include "battle/game.hpp"
#include "battle/king.hpp"
#include "battle/player.hpp"
#include "battle/projectile.hpp"
#include "battle/shield_upgrade_manager.hpp"
#include "battle/ui.hpp"
#include "board/game_controller.hpp"
#include "board/game_resources.hpp"
#include "content/rewards_drop_plane_flight.hpp"
#include "content/tuning.hpp"
#include "content/tuning_fields.hpp"
#include "economy/currency_manager.hpp"
#include "economy/level_manager.hpp"
#include "platform/collider2d.hpp"
#include "platform/prize_wheel.hpp"
#include "platform/text.hpp"
#include "platform/xp_table.hpp"
#include "rewards/demo.hpp"
#include "rewards/free_reward_manager.hpp"
#include "rewards/new_wave_manager.hpp"
#include "rewards/reward_system.hpp"
#include "shell/game_launcher.hpp"
#include "support/game_fixture.hpp"

namespace mf {
namespace {

using content::Tuning;
using Seen = std::map<std::string, std::string>;

// Turns a value into text with the stream's default format, which keeps six significant digits for
// a float, so a difference beyond the sixth digit does not show in a Seen map.
template <class T>
std::string Str(const T& v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

const Template& TemplateOf(Engine& engine, const std::string& name) {
  const Template* t = engine.resources.Load<Template>(name);
  EXPECT_NE(t, nullptr) << name;
  return *t;
}

// What the game built from `tuning` holds and shows, by a name for each thing seen.
Seen Observe(const Tuning& tuning) {
  Seen seen;
  {
    // The inner block destroys this game before the Menu one below is built, so the two fixtures
    // never live at the same time.
    test::GameFixture::Options options;
    options.tuning = tuning;
    test::GameFixture game(options);
    game.Step();
    Engine& engine = game.engine;

    const auto* catalogue = engine.resources.Load<GameResources>("GameResources");
    seen["turrets"] = Str(catalogue->items.size());
    for (std::size_t i = 0; i < catalogue->items.size(); ++i) {
      const Player* p = catalogue->items[i]->prototype().GetComponent<Player>();
      // The spaces keep neighbouring numbers apart: without them 1 and 23 would give the same text
      // as 12 and 3, and a change could hide.
      seen["turret" + Str(i)] =
          Str(p->damage) + " " + Str(p->attackRate) + " " + Str(p->bulletSpeed);
    }
    // These numbers are read from each template's prototype, so no enemy has to spawn first.
    for (const char* name : {"Prefabs/Knight", "Prefabs/Archer", "Prefabs/Mage"}) {
      const Enemy* e = TemplateOf(engine, name).prototype().GetComponent<Enemy>();
      seen[name] = Str(e->health) + " " + Str(e->damage) + " " + Str(e->moveSpeed) + " " +
                   Str(e->attackRate) + " " + Str(e->attackRange) + " " + Str(e->projectileSpeed);
    }
    for (const char* name : {"Prefabs/KingKnight", "Prefabs/KingArcher", "Prefabs/KingMage"}) {
      const King* k = TemplateOf(engine, name).prototype().GetComponent<King>();
      seen[name] = Str(k->health) + " " + Str(k->damage1) + " " + Str(k->damage2) + " " +
                   Str(k->moveSpeed) + " " + Str(k->attack1Rate) + " " + Str(k->attack2Rate) + " " +
                   Str(k->attackRange) + " " + Str(k->projectile1Speed) + " " +
                   Str(k->projectile2Speed);
    }
    for (const char* name : {"Prefabs/Bullet", "Prefabs/Arrow", "Prefabs/MageShot", "Prefabs/Orb",
                             "Prefabs/KingShot"}) {
      seen[name] = Str(TemplateOf(engine, name).prototype().GetComponent<Collider2D>()->radius);
    }

    const Game& director = *Game::game;
    const WaveNumbers& w = director.waves;
    seen["waves"] = Str(w.enemiesPerWaveNumber) + " " + Str(w.healthPerWaveNumber) + " " +
                    Str(w.damagePerWaveNumber) + " " + Str(w.bossHealthFactor) + " " +
                    Str(w.bossDamagePerWaveNumber) + " " + Str(w.longPauseMin) + " " +
                    Str(w.longPauseMax) + " " + Str(w.shortPauseMin) + " " + Str(w.shortPauseMax) +
                    " " + Str(w.spawnJitter) + " " + Str(w.waveEndSeconds) + " " +
                    Str(w.nextWaveSeconds) + " " + Str(w.endScreenSeconds) + " " +
                    Str(director.bossWarningSeconds);
    const auto& shield = *game.Get<ShieldUpgradeManager>("ShieldPanel");
    seen["shield"] = Str(shield.currentHealth) + " " + Str(shield.cost) + " " +
                     Str(shield.costMultiplier) + " " + Str(Game::game->player->maxHealth);
    seen["killReward"] = Str(NewWaveManager::Instance->killReward);
    // The names from every reward list run together into one string, so a name added, removed or
    // moved changes it.
    for (const RewardSystem* list : engine.resources.All<RewardSystem>())
      for (const Reward& r : list->rewards) seen["drops"] += r.rewardName + ";";
    const auto& chest = *game.Get<FreeRewardManager>("FreeRewardManager");
    seen["chest"] = Str(chest.fillDuration) + " " + Str(chest.resetDuration);
    const auto& flight = *game.Get<content::DropPlaneFlight>("DropPlaneFlight");
    seen["dropPlane"] =
        Str(flight.firstDelay) + " " + Str(flight.interval) + " " + Str(flight.flightSeconds);
    // Demo and PrizeWheel are found by component rather than by object name. Entries are assigned,
    // not appended: with two pieces of the same label, the later one is kept.
    for (const auto& o : game.scene().objects()) {
      if (const Demo* demo = o->GetComponent<Demo>()) seen["freeSpin"] = Str(demo->freeSpinWait);
      if (const PrizeWheel* wheel = o->GetComponent<PrizeWheel>())
        for (const WheelPiece& p : wheel->pieces)
          seen["piece " + p.label] = Str(p.amount) + " " + Str(p.chance);
    }
    const GameController& board = *GameController::instance;
    seen["prices"] = Str(board.startingCost) + " " + Str(board.incrementPercentage) + " " +
                     Str(CurrencyManager::Instance->currentBalance);
    const XPTable& xp = *game.Get<XPTable>("XPTable");
    const int rows = xp.LevelCount(LevelManager::kTableName);
    // The row count goes in first and the value of each level after it, counted from 1, so both a
    // longer table and a changed value show.
    seen["xp"] = Str(rows);
    for (int level = 1; level <= rows; ++level)
      seen["xp"] += " " + Str(xp.GetValue(LevelManager::kTableName, level));

    // The wave label over the waves of a long battle: the boss waves say so.
    game.RunFor(5.2);
    // The battle's state is overwritten from here on, which is why the starting numbers above are
    // read first. waveCount is set before the step and the label read after it, for the 15 even
    // waves from 2 to 30.
    Game& running = *Game::game;
    for (int wave = 2; wave <= 30; wave += 2) {
      running.waveCount = wave;
      game.Step();
      seen["label " + Str(wave)] = game.Get<Text>("WaveText")->text;
    }
  }
  {
    test::GameFixture::Options options;
    options.tuning = tuning;
    // The launcher's loading time is looked for in the Menu scene, so a second game is built from
    // the same tuning.
    options.scene = "Menu";
    test::GameFixture menu(options);
    menu.Step();
    for (const auto& o : menu.scene().objects())
      if (const GameLauncher* l = o->GetComponent<GameLauncher>())
        seen["menuLoading"] = Str(l->loadingDuration);
  }
  return seen;
}

// A new value inside the key's range, and on the side that keeps the ordered pairs in order.
struct Change {
  // The one key to change. EachTuningField calls an overload for every field, picked by the
  // field's type, and fields with another name are left as they are.
  std::string key;
  void operator()(const char* k, int& v, content::IntRange r) const {
    // Steps up by one, or down at the top of the range: with a range of 2 to 15, 14 becomes 15 and
    // 15 becomes 14.
    if (key == k) v = v + 1 <= r.max ? v + 1 : v - 1;
  }
  void operator()(const char* k, float& v, content::FloatRange r) const {
    if (key != k) return;
    // A lower bound is halved and other floats grow, so neither end of a Min/Max pair passes the
    // other.
    const bool low = key.ends_with("Min");
    // The added 0.25 moves a value of 0 too; 2 becomes 3.25.
    const float next = low ? v / 2 : v * 1.5f + 0.25f;
    // A value that would leave the range goes halfway to the minimum instead: in 1 to 10, 8 would
    // give 12.25, so it becomes 4.5.
    v = next <= r.max ? next : (v + r.min) / 2;
  }
  void operator()(const char* k, std::vector<std::string>& v, const content::Names&) const {
    if (key == k) v = {"Speed Up"};
  }
};

// Collects key names only. The template accepts every type of value and range, and the values stay
// untouched, so the tuning it walks keeps its defaults.
struct KeyList {
  std::vector<std::string> keys;
  template <class V, class A>
  void operator()(const char* k, V&, const A&) {
    keys.push_back(k);
  }
};

TEST(TuningEffect, EveryKeySetToANewValueChangesWhatTheGameHoldsOrShows) {
  Tuning shipped;
  KeyList list;
  content::EachTuningField(shipped, list);
  // With an empty list the loop below would pass without checking anything.
  ASSERT_GT(list.keys.size(), 60u);
  // Observed once and compared with every changed run, so Observe must give the same map for the
  // same tuning; anything random in it would make a dead key look alive.
  const Seen before = Observe(shipped);
  for (const std::string& key : list.keys) {
    SCOPED_TRACE(key);
    // A fresh Tuning for each key, so exactly one key differs from the defaults.
    Tuning changed;
    Change change{key};
    content::EachTuningField(changed, change);
    // Without this, a key that Change failed to alter would be blamed on the game.
    ASSERT_FALSE(changed == shipped) << "the key was given a new value";
    // One differing, added or missing entry is enough. A failure here does not stop the loop, so
    // one run names every key without effect.
    EXPECT_NE(Observe(changed), before) << key << " changes nothing the game holds or shows";
  }
}

}  // namespace
}  // namespace mf
