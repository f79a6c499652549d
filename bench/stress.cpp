// The engine's stress scene: 1,000 enemies walking to a target while 1,000 pooled shots fly
// out of it, built from the engine's real objects, components, pool and physics.
//
// It prints one line on stdout:
//   RESULT engine=mergefort frames=600 ms_per_frame=X hits=N
// and, on stderr, how many heap allocations the last 300 frames made (a steady frame should
// make none) plus a few sanity counts.
//
// The shots start as a steady stream: each begins at a random point of its 2 s flight (as if
// fired earlier), so 1,000 are in flight from the first frame and about eight leave the target
// each frame after. (Those that start inside the enemy ring hit in the first frame.) Starting
// them all at the target instead keeps them in step, and every 2 s a thousand shots on one
// spot overlap each other, a few hundred thousand trigger pairs in one frame.
//
// Options (for measuring only; the RESULT line keeps its form):
//   --burst            every shot leaves the target in the first frame.
//   --enemies N        N enemies (default 1000).
//   --shots N          N shots (default 1000).
//   --field-scale S    every distance and speed times S (default 1): the ring, the enemies'
//                      walk and the shots' flight. With N objects and S = sqrt(N / 2000) the
//                      density is that of the default scene.
// Shots are on a collision layer that does not meet itself: their handler wants enemies
// only, so a crowd of shots on one spot forms no pairs. stderr also gives the slowest frame and
// the physics step's scratch memory.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/object_pool.hpp"
#include "platform/scene.hpp"
#include "platform/template.hpp"

// --- allocation counter ---------------------------------------------------------------------
// Every global allocation form goes through here, so library code (std::function, vectors,
// shared_ptr control blocks) is counted too.
namespace {
std::atomic<unsigned long long> g_allocations{0};

void* CountedAlloc(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* CountedAlignedAlloc(std::size_t n, std::align_val_t align) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a multiple of the alignment.
  const std::size_t size = ((n ? n : 1) + a - 1) / a * a;
  return std::aligned_alloc(a, size);
}
// Out of line: g++ would otherwise see free() paired with the replaced operator new and warn
// of a mismatch that is not there (both sides use malloc).
[[gnu::noinline]] void CountedFree(void* p) noexcept {
  std::free(p);
}
}  // namespace

void* operator new(std::size_t n) {
  if (void* p = CountedAlloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = CountedAlloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return CountedAlloc(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return CountedAlloc(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
  if (void* p = CountedAlignedAlloc(n, a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
  if (void* p = CountedAlignedAlloc(n, a)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return CountedAlignedAlloc(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return CountedAlignedAlloc(n, a);
}
void operator delete(void* p) noexcept {
  CountedFree(p);
}
void operator delete[](void* p) noexcept {
  CountedFree(p);
}
void operator delete(void* p, std::size_t) noexcept {
  CountedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  CountedFree(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  CountedFree(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  CountedFree(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  CountedFree(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  CountedFree(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  CountedFree(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  CountedFree(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  CountedFree(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  CountedFree(p);
}

// --- the scene ------------------------------------------------------------------------------
namespace {

using namespace mf;

constexpr int kFrames = 600;
constexpr int kSteadyFrames = 300;  // the last ones, where allocations are counted
constexpr double kFrameSeconds = 1.0 / 60.0;
int kEnemies = 1000;
int kShots = 1000;
float kEnemySpeed = 0.6f;
constexpr float kEnemyRadius = 0.12f;
float kRingInner = 4.0f;
float kRingOuter = 8.0f;
float kShotSpeed = 3.0f;
// Collision layers: shots meet enemies, enemies meet shots.
constexpr std::uint8_t kEnemyLayer = 1, kShotLayer = 2;
constexpr float kShotRadius = 0.04f;
constexpr double kShotLife = 2.0;
constexpr Vector2 kTarget{0, 0};

class Launcher;

// What the components share: the shot recipe, the launcher and the score.
struct StressState {
  const Template* shot = nullptr;
  Launcher* launcher = nullptr;
  long long hits = 0;
  long long launches = 0;
};

// A unit direction from the engine's generator (a draw inside the disc, scaled out).
Vector2 RandomDirection(Random& random) {
  for (;;) {
    Vector2 v = random.insideUnitCircle();
    const float m = v.magnitude();
    if (m > 1e-3f) return v / m;
  }
}

class Enemy : public Component {
 public:
  void PlaceOnRing() {
    Random& random = engine().random;
    const Vector2 dir = RandomDirection(random);
    const float distance = random.Range(kRingInner, kRingOuter);
    transform().SetPosition(Vector3(kTarget + dir * distance));
  }

  // Kept from the creation callback: the update runs 1,000 times a frame.
  void Awake() override {
    transform_ = &transform();
    clock_ = &engine().time;
  }

  // Straight at the target; it stops there rather than overshooting. Enemies are roots, so
  // the local position is the world position.
  void Update() override {
    Transform& t = *transform_;
    const Vector2 here = t.localPosition.xy();
    const Vector2 toTarget = kTarget - here;
    const float distance = toTarget.magnitude();
    const float step = kEnemySpeed * clock_->deltaTime;
    if (distance <= step) {
      t.localPosition.x = kTarget.x;
      t.localPosition.y = kTarget.y;
      return;
    }
    t.localPosition.x += toTarget.x / distance * step;
    t.localPosition.y += toTarget.y / distance * step;
  }

 private:
  Transform* transform_ = nullptr;
  const Time* clock_ = nullptr;
};

class Shot : public Component {
 public:
  StressState* state = nullptr;
  Rigidbody2D* body = nullptr;
  double retireAt = 0;  // game time

  // A fresh flight: the pool keeps every field from the last life, so all of them are set.
  void Arm(Vector2 direction, double lifeLeft) {
    body->velocity = direction * kShotSpeed;
    retireAt = engine().time.time + lifeLeft;
  }

  void Awake() override { clock_ = &engine().time; }

  void Update() override {
    if (clock_->time + 1e-9 >= retireAt) Retire();
  }

  void OnTriggerEnter2D(Collider2D& other) override {
    // Shots overlap one another near the target; only enemies count, and their shapes are
    // the only solid ones (the flag test spares a dynamic_cast for every shot-shot touch).
    if (other.isTrigger) return;
    auto* enemy = other.gameObject().GetComponent<Enemy>();
    if (!enemy) return;
    ++state->hits;
    enemy->PlaceOnRing();
    Retire();
  }

 private:
  void Retire();
  const Time* clock_ = nullptr;
};

// A shot `age` seconds into its flight (0: at the target), with `lifeLeft` seconds to go.
void LaunchShot(Scene& scene, StressState& state, float age, double lifeLeft) {
  Random& random = scene.engine().random;
  const Vector2 dir = RandomDirection(random);
  const float degrees = std::atan2(dir.y, dir.x) * kRadToDeg;
  GameObject& o =
      scene.pool().Spawn(*state.shot, Vector3(kTarget + dir * (kShotSpeed * age)), degrees);
  Shot* shot = o.GetComponent<Shot>();
  shot->state = &state;
  shot->Arm(dir, lifeLeft);
  ++state.launches;
}

// Puts retired shots back in flight. Its object is made after the first shots, so its frame
// step runs after theirs and a shot retired in a frame flies again in the same frame.
class Launcher : public Component {
 public:
  StressState* state = nullptr;
  int pending = 0;

  void Update() override {
    for (; pending > 0; --pending) LaunchShot(scene(), *state, 0, kShotLife);
  }
};

void Shot::Retire() {
  scene().pool().Despawn(gameObject());
  ++state->launcher->pending;
}

}  // namespace

int main(int argc, char** argv) {
  bool burst = false;
  float scale = 1;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--burst") == 0) {
      burst = true;
    } else if (hasValue && std::strcmp(argv[i], "--enemies") == 0) {
      kEnemies = std::atoi(argv[++i]);
    } else if (hasValue && std::strcmp(argv[i], "--shots") == 0) {
      kShots = std::atoi(argv[++i]);
    } else if (hasValue && std::strcmp(argv[i], "--field-scale") == 0) {
      scale = static_cast<float>(std::atof(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: %s [--burst] [--enemies N] [--shots N] [--field-scale S]\n",
                   argv[0]);
      return 2;
    }
  }
  if (kEnemies < 0 || kShots < 0 || !(scale > 0)) {
    std::fprintf(stderr, "enemies and shots are counts, the field scale above 0\n");
    return 2;
  }
  kEnemySpeed *= scale;
  kRingInner *= scale;
  kRingOuter *= scale;
  kShotSpeed *= scale;

  Engine engine(nullptr, 12345);
  engine.log.echo = false;
  StressState state;

  Template& shotTemplate =
      engine.resources.Add(std::make_unique<Template>(engine, "StressShot", [](GameObject& root) {
        auto& body = root.AddComponent<Rigidbody2D>();
        auto& shape = root.AddComponent<Collider2D>();
        shape.radius = kShotRadius;
        shape.isTrigger = true;
        shape.SetCollisionLayer(kShotLayer, 1u << kEnemyLayer);
        root.AddComponent<Shot>().body = &body;
      }));
  state.shot = &shotTemplate;

  engine.scenes().Register("Assets/Scenes/Stress.scene", [&](Scene& scene) {
    for (int i = 0; i < kEnemies; ++i) {
      GameObject& o = scene.CreateObject("Enemy");
      o.tag = "Enemy";
      auto& shape = o.AddComponent<Collider2D>();
      shape.radius = kEnemyRadius;
      shape.SetCollisionLayer(kEnemyLayer, 1u << kShotLayer);
      o.AddComponent<Enemy>().PlaceOnRing();
    }
    for (int i = 0; i < kShots; ++i) {
      const float age = burst ? 0.0f : engine.random.Range(0.0f, static_cast<float>(kShotLife));
      LaunchShot(scene, state, age, kShotLife - age);
    }
    GameObject& target = scene.CreateObject("Target");
    target.transform().SetPosition(Vector3(kTarget));
    Launcher& launcher = target.AddComponent<Launcher>();
    launcher.state = &state;
    state.launcher = &launcher;
  });
  if (std::string error = engine.scenes().LoadScene("Stress"); !error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  Scene& scene = *engine.activeScene();

  unsigned long long steadyStart = 0;
  double slowestMs = 0;
  int slowestFrame = 0;
  const auto begin = std::chrono::steady_clock::now();
  for (int frame = 0; frame < kFrames; ++frame) {
    if (frame == kFrames - kSteadyFrames)
      steadyStart = g_allocations.load(std::memory_order_relaxed);
    const auto frameBegin = std::chrono::steady_clock::now();
    engine.Tick(kFrameSeconds);
    const double frameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameBegin)
            .count();
    if (frameMs > slowestMs) slowestMs = frameMs, slowestFrame = frame;
  }
  const auto end = std::chrono::steady_clock::now();
  const unsigned long long steadyAllocations =
      g_allocations.load(std::memory_order_relaxed) - steadyStart;

  const double ms = std::chrono::duration<double, std::milli>(end - begin).count();
  std::printf("RESULT engine=mergefort frames=%d ms_per_frame=%.3f hits=%lld\n", kFrames,
              ms / kFrames, state.hits);

  int flying = 0;
  for (const auto& o : scene.objects()) {
    if (o->activeInHierarchy() && o->GetComponent<Shot>()) ++flying;
  }
  std::fprintf(stderr, "allocations in steady frames: %llu\n", steadyAllocations);
  std::fprintf(stderr, "slowest frame: %.3f ms (frame %d); us per object and frame: %.3f\n",
               slowestMs, slowestFrame, ms / kFrames * 1000 / std::max(1, kEnemies + kShots));
  std::fprintf(stderr, "shots in flight: %d, made by the pool: %zu, launches: %lld, pairs: %zu\n",
               flying, scene.pool().totalMade(), state.launches, scene.physics().pairCount());
  std::fprintf(
      stderr, "physics scratch kept: %zu bytes (%.0f per object)\n", scene.physics().scratchBytes(),
      static_cast<double>(scene.physics().scratchBytes()) / std::max(1, kEnemies + kShots));
  return 0;
}
