#pragma once
// Helpers for the battle's tests: the real "Game" scene headless, with the battle's objects at
// hand. The wave director spawns nothing during its 5 s countdown, so a test that places its
// own enemies works in that quiet time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/enemy.hpp"
#include "battle/game.hpp"
#include "battle/king.hpp"
#include "battle/player.hpp"
#include "battle/projectile.hpp"
#include "battle/ui.hpp"
#include "economy/currency_manager.hpp"
#include "platform/camera.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/object_pool.hpp"
#include "platform/scene.hpp"
#include "platform/template.hpp"
#include "support/game_fixture.hpp"

namespace mf::test {

/// The real game from a store prepared by `prepare` (nothing: a fresh game), started: the
/// start steps have run.
struct Battle {
  explicit Battle(std::function<void(Prefs&)> prepare = {}, std::filesystem::path dataDir = {})
      : game(Options(std::move(prepare), std::move(dataDir))) {
    game.Step();
  }
  /// The same from whole fixture options (other tuning, for one).
  explicit Battle(GameFixture::Options options) : game(std::move(options)) { game.Step(); }

  static GameFixture::Options Options(std::function<void(Prefs&)> prepare,
                                      std::filesystem::path dir) {
    GameFixture::Options o;
    o.prepare = std::move(prepare);
    o.dataDir = std::move(dir);
    return o;
  }

  Game& director() { return *Game::game; }
  Player& unit() { return *Game::game->player; }
  UI& hud() { return *Game::game->ui; }
  Engine& engine() { return game.engine; }
  Scene& scene() { return game.scene(); }
  int coins() { return CurrencyManager::Instance->currentBalance; }
  Vector3 cameraPosition() { return scene().mainCamera()->transform().position(); }

  Template& prefab(const std::string& name) {
    Template* t = engine().resources.Load<Template>(name);
    EXPECT_NE(t, nullptr) << name;
    return *t;
  }
  /// A pooled copy of the template `name` at `at`, as the battle would take it.
  GameObject& spawn(const std::string& name, Vector3 at) {
    return scene().pool().Spawn(prefab(name), at, 0);
  }
  Enemy& spawnEnemy(const std::string& name, Vector3 at, int health = 100) {
    Enemy& e = *spawn(name, at).GetComponent<Enemy>();
    e.health = health;
    e.target = &unit().gameObject();
    return e;
  }
  King& spawnKing(const std::string& name, Vector3 at, int health = 1000) {
    King& k = *spawn(name, at).GetComponent<King>();
    k.health = health;
    k.target = &unit().gameObject();
    return k;
  }
  /// Active copies of the template `name` (its copies are called name + "(Clone)").
  std::vector<GameObject*> live(const std::string& name) {
    std::vector<GameObject*> out;
    const std::string clone = name + "(Clone)";
    for (const auto& o : scene().objects()) {
      if (o->activeInHierarchy() && o->name == clone) out.push_back(o.get());
    }
    return out;
  }
  /// Kills every living enemy with a blow of exactly its health.
  int killAll() {
    std::vector<Ref<GameObject>> living = director().curEnemies;
    int killed = 0;
    for (auto& o : living) {
      if (!o || !o->activeInHierarchy()) continue;
      if (auto* e = o->GetComponent<Enemy>()) {
        e->TakeDamage(e->health);
        ++killed;
      } else if (auto* k = o->GetComponent<King>()) {
        k->TakeDamage(k->health);
        ++killed;
      }
    }
    return killed;
  }
  /// Steps until `done` holds or `seconds` have passed; true when it held.
  bool runUntil(const std::function<bool()>& done, double seconds) {
    const int frames = static_cast<int>(seconds / GameFixture::kFrame);
    for (int f = 0; f < frames; ++f) {
      if (done()) return true;
      game.Step();
    }
    return done();
  }
  /// Kills the enemies of the current wave as they come, for up to `seconds`, until it is fully
  /// spawned, then the last of them; true when it was fully spawned in time.
  bool killWave(double seconds) {
    const bool spawned = runUntil(
        [&] {
          killAll();
          return director().waveActive;
        },
        seconds);
    killAll();
    return spawned;
  }
  double now() { return engine().time.time; }

  GameFixture game;
};

}  // namespace mf::test
