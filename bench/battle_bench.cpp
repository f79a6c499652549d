// The battle under load, on the real "Game" scene (board, HUD and managers included).
//
//   BM_BattleFrame   one frame with 500 enemies walking toward the keep and 2,000 turret shots
//                    in flight against them, with their hits (damage numbers, flashes, camera
//                    shakes). Target: under 0.8 ms on one core.
//   BM_TenWavesPool  ten waves in a row (2 to 20, two bosses) fought by a level-10 turret;
//                    fails when the pool made more enemies of a kind than were ever alive at one
//                    time, and reports the counts.
//   BM_PhysicsStep   one physics step of N shapes (two in five triggers, as in the bot's
//                    battle) spread over the screen, with the pair search forced to the hash
//                    (search 0) or to the direct one (search 1): where the physics world's
//                    switch between them (PhysicsWorld::kDirectSearchUpTo) belongs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "battle/enemy.hpp"
#include "battle/game.hpp"
#include "battle/king.hpp"
#include "battle/player.hpp"
#include "battle/projectile.hpp"
#include "board/game_controller.hpp"
#include "board/slot.hpp"
#include "content/game_content.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "platform/template.hpp"
#include "rewards/new_wave_manager.hpp"

namespace {

using namespace mf;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kEnemies = 500;
constexpr int kShots = 2000;
constexpr float kShotSpeed = 10;
constexpr int kHuge = std::numeric_limits<int>::max() / 2;

// The game with its content, in a "Game" scene loaded from an empty in-memory store.
struct GameRun {
  explicit GameRun(std::function<void(Prefs&)> prepare = {}) : engine(nullptr, 7) {
    engine.log.echo = false;
    if (prepare) prepare(engine.prefs());
    content::RegisterGame(engine);
    engine.scenes().LoadScene("Game");
    engine.Tick(kFrame);
  }
  Scene& scene() { return *engine.activeScene(); }
  Template& prefab(const char* name) { return *engine.resources.Load<Template>(name); }
  Engine engine;
};

// Keeps the field full: enemies spread over the top of the battlefield, walking down slowly
// (the keep is made unbreakable), and shots leaving the turret's place toward them.
class Field {
 public:
  explicit Field(GameRun& run) : run_(run), bullet_(run.prefab("Prefabs/Bullet")) {
    Game& game = *Game::game;
    game.player->curHealth = game.player->maxHealth = kHuge;
    // The director would add its own waves after the countdown; this field is the whole load.
    game.enabled = false;
    game.StopAllRoutines();
    const char* kinds[] = {"Prefabs/Knight", "Prefabs/Archer", "Prefabs/Mage"};
    Random& random = run.engine.random;
    for (int i = 0; i < kEnemies; ++i) {
      GameObject& o = run.scene().pool().Spawn(run.prefab(kinds[i % 3]), TopPoint(random), 0);
      Enemy& e = *o.GetComponent<Enemy>();
      e.health = kHuge;
      e.moveSpeed = 0.3f;
      e.target = &game.player->gameObject();
      enemies_.push_back(&o);
    }
    for (int i = 0; i < kShots; ++i) Fire(random.Range(0.0f, 0.5f));
  }

  // Between frames: enemies that came near the keep go back to the top, and the shots that
  // hit or timed out are replaced, so every frame carries the same load.
  void Refill() {
    Random& random = run_.engine.random;
    for (Ref<GameObject>& o : enemies_) {
      if (!o) continue;
      if (o->transform().position().y < 3.5f) o->transform().SetPosition(TopPoint(random));
    }
    std::erase_if(shots_, [](const Ref<GameObject>& s) { return !s || !s->activeInHierarchy(); });
    while (static_cast<int>(shots_.size()) < kShots) Fire(0);
  }
  // Shots released to the pool since the last refill: the ones that hit something (the ones that
  // reached their 3 s limit are gone instead).
  long long CountHits() const {
    return std::count_if(shots_.begin(), shots_.end(),
                         [](const Ref<GameObject>& s) { return s && !s->activeInHierarchy(); });
  }

 private:
  static Vector3 TopPoint(Random& random) {
    return {random.Range(-4.0f, 4.0f), random.Range(4.0f, 8.0f), 0};
  }

  // A bullet from a random point of the battlefield's bottom band (the turrets' side) toward a
  // random enemy, `advance` seconds into its flight so the stream is steady from the first
  // frame. (One turret fires a thin line; a crowd of them would spread over the band.)
  void Fire(float advance) {
    Random& random = run_.engine.random;
    const Vector3 from{random.Range(-4.2f, 4.2f), random.Range(0.0f, 1.0f), 0};
    const Ref<GameObject>& target = enemies_[static_cast<std::size_t>(random.Range(kEnemies))];
    const Vector3 to = target ? target->transform().position() : Vector3{0, 6, 0};
    const Vector3 dir = (to - from).normalized();
    GameObject& shot = run_.scene().pool().Spawn(bullet_, from + dir * (kShotSpeed * advance), 0);
    Projectile& p = *shot.GetComponent<Projectile>();
    p.damage = 10;
    p.rig->velocity = {dir.x * kShotSpeed, dir.y * kShotSpeed};
    shots_.push_back(&shot);
  }

  GameRun& run_;
  Template& bullet_;
  std::vector<Ref<GameObject>> enemies_;
  std::vector<Ref<GameObject>> shots_;
};

void BM_BattleFrame(benchmark::State& state) {
  GameRun run;
  Field field(run);
  // Warm up to a steady stream (messages, shakes and flashes reach their running numbers).
  for (int f = 0; f < 120; ++f) {
    field.Refill();
    run.engine.Tick(kFrame);
  }
  long long hits = 0;
  long long frames = 0;
  for (auto _ : state) {
    run.engine.Tick(kFrame);
    state.PauseTiming();
    hits += field.CountHits();
    field.Refill();
    ++frames;
    state.ResumeTiming();
  }
  state.counters["enemies"] = kEnemies;
  state.counters["shots"] = kShots;
  state.counters["hits_per_frame"] = frames ? static_cast<double>(hits) / frames : 0;
  state.counters["objects"] = static_cast<double>(run.scene().objects().size());
  state.counters["pairs"] = static_cast<double>(run.scene().physics().pairCount());
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond)->MinTime(3);

// The use slot's store key.
std::string UseSlotKey() {
  GameRun probe;
  auto& slots = GameController::instance->slots;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i] && slots[i]->gameObject().name == "SlotForUse") return "Slot_" + std::to_string(i);
  }
  return "Slot_9";
}

void BM_TenWavesPool(benchmark::State& state) {
  const std::string key = UseSlotKey();
  for (auto _ : state) {
    GameRun run([&key](Prefs& p) { p.SetInt(key, 9); });
    Game& game = *Game::game;
    game.player->curHealth = game.player->maxHealth = kHuge;
    const Template* kinds[] = {game.knightPrefab, game.archerPrefab, game.magePrefab,
                               game.kingPrefab};
    std::map<const Template*, std::size_t> mostAlive;
    std::size_t mostAliveTotal = 0;
    // Wave 2 comes first; the tenth wave in a row is 20.
    int frames = 0;
    while (!(game.waveCount >= 21) && frames < 60 * 60 * 60) {
      run.engine.Tick(kFrame);
      ++frames;
      // The player closes each wave dialog as it opens.
      if (NewWaveManager::Instance && NewWaveManager::Instance->dialogShown()) {
        NewWaveManager::Instance->NewWaveDialog->SetActive(false);
      }
      std::map<const Template*, std::size_t> alive;
      for (const Ref<GameObject>& o : game.curEnemies) {
        if (o) ++alive[o->sourceTemplate()];
      }
      for (auto& [t, n] : alive) mostAlive[t] = std::max(mostAlive[t], n);
      mostAliveTotal = std::max(mostAliveTotal, game.curEnemies.size());
    }
    std::size_t made = 0, mostAliveByKind = 0;
    for (const Template* t : kinds) {
      const std::size_t m = run.scene().pool().madeCount(*t);
      made += m;
      mostAliveByKind += mostAlive[t];
      if (m > mostAlive[t]) {
        state.SkipWithError(
            ("the pool made more " + t->name + " than were ever alive at once").c_str());
      }
    }
    state.counters["waves"] = (game.waveCount - 1) / 2;
    state.counters["enemies_made"] = static_cast<double>(made);
    // Each kind has its own template and so its own pool: the bound holds kind by kind, and the
    // sum of those maxima can pass the most enemies alive together.
    state.counters["most_alive_by_kind"] = static_cast<double>(mostAliveByKind);
    state.counters["most_alive"] = static_cast<double>(mostAliveTotal);
    state.counters["game_seconds"] = frames * kFrame;
  }
}
BENCHMARK(BM_TenWavesPool)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PhysicsStep(benchmark::State& state) {
  const auto shapes = static_cast<int>(state.range(0));
  const bool direct = state.range(1) != 0;
  Engine engine(nullptr, 1);
  engine.log.echo = false;
  engine.scenes().Register("Assets/Scenes/Physics.scene", [shapes](Scene& scene) {
    // A fixed spread: the same layout for both searches.
    std::uint32_t seed = 12345;
    auto unit = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < shapes; ++i) {
      GameObject& o = scene.CreateObject("shape" + std::to_string(i));
      o.transform().SetPosition({9 * unit() - 4.5f, 16 * unit() - 8, 0});
      o.AddComponent<Rigidbody2D>();
      auto& c = o.AddComponent<Collider2D>();
      c.radius = 0.2f + 0.3f * unit();
      c.isTrigger = i % 5 < 2;
    }
  });
  engine.scenes().LoadScene("Physics");
  PhysicsWorld& physics = engine.activeScene()->physics();
  physics.SetDirectSearchUpTo(direct ? std::numeric_limits<std::size_t>::max() : 0);
  for (auto _ : state) physics.Step(static_cast<float>(kFrame));
  state.counters["pairs"] = static_cast<double>(physics.pairCount());
}
BENCHMARK(BM_PhysicsStep)
    ->ArgsProduct({{4, 8, 16, 32, 64, 96, 128, 192}, {0, 1}})
    ->ArgNames({"shapes", "search"})
    ->MinTime(0.2);

}  // namespace

BENCHMARK_MAIN();
