// The physics stage as the game relies on it: enter events (once per overlap start, in a fixed
// order, stopped by releases to the pool), point queries and velocity-driven bodies.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "platform/template.hpp"
#include "support/scene_fixture.hpp"

namespace mf {
namespace {

using test::SceneFixture;
using Log = std::vector<std::string>;

/// Writes "self<-other" for every enter event it hears, then runs `then` (if set).
struct Listener : Component {
  explicit Listener(Log* out) : log(out) {}
  Log* log;
  std::function<void(Collider2D& other)> then;
  void OnTriggerEnter2D(Collider2D& other) override {
    log->push_back(gameObject().name + "<-" + other.gameObject().name);
    if (then) then(other);
  }
};

struct ShapeParams {
  Collider2D::Shape shape = Collider2D::Shape::Circle;
  float radius = 0.5f;
  Vector2 size{1, 1};
  bool trigger = false;
  bool body = false;
};

// A scene with shapes that log their enter events.
struct ShapeWorld {
  SceneFixture f;
  Log log;

  Scene& scene() { return f.scene(); }

  GameObject& Make(const std::string& name, Vector2 at, ShapeParams params = {}) {
    GameObject& o = scene().CreateObject(name);
    o.transform().SetPosition(Vector3(at));
    Fill(o, params);
    return o;
  }
  GameObject& Circle(const std::string& name, Vector2 at, float radius, bool trigger) {
    return Make(name, at, {Collider2D::Shape::Circle, radius, {1, 1}, trigger, false});
  }
  void Fill(GameObject& o, const ShapeParams& params) {
    if (params.body) o.AddComponent<Rigidbody2D>();
    auto& c = o.AddComponent<Collider2D>();
    c.shape = params.shape;
    c.radius = params.radius;
    c.size = params.size;
    c.isTrigger = params.trigger;
    o.AddComponent<Listener>(&log);
  }
  Log Take() { return std::exchange(log, {}); }
};

struct PhysicsTest : ::testing::Test, ShapeWorld {};

TEST_F(PhysicsTest, OneEnterPerOverlapStart) {
  Circle("T", {0, 0}, 0.5f, true);
  GameObject& s = Circle("S", {0.8f, 0}, 0.5f, false);
  GameObject& t2 = Circle("T2", {0, 0.9f}, 0.5f, true);
  // An object's own shapes never pair with each other.
  GameObject& twin = Circle("Twin", {10, 10}, 0.5f, true);
  twin.AddComponent<Collider2D>().radius = 0.3f;
  f.Step();
  // A solid shape hears nothing; two triggers both hear their pair.
  EXPECT_EQ(Take(), (Log{"T<-S", "T<-T2", "T2<-T"}));
  f.Step(3);
  EXPECT_EQ(Take(), Log{});  // staying overlapped is not a new start
  s.transform().SetPosition({5, 0, 0});
  t2.transform().SetPosition({-5, 0, 0});
  f.Step();
  EXPECT_EQ(Take(), Log{});
  s.transform().SetPosition({1.0f, 0, 0});  // touching counts: distance == r1 + r2 is in
  f.Step();
  EXPECT_EQ(Take(), Log{"T<-S"});
  // Leaving and coming back between two steps is no break: the step never saw them apart.
  s.transform().SetPosition({5, 0, 0});
  s.transform().SetPosition({0.5f, 0, 0});
  f.Step();
  EXPECT_EQ(Take(), Log{});
}

TEST_F(PhysicsTest, DeliveryFollowsTheTriggersCreationThenTheOthers) {
  // Spread over several cells (and the hash's buckets) so no grouping can hide the order;
  // the big trigger box covers many cells and still meets each shape once.
  Circle("S0", {3.1f, -2.2f}, 0.3f, false);
  Make("Box1", {0, 0}, {Collider2D::Shape::Box, 0, {8, 6}, true, false});
  Circle("S2", {-3.4f, 2.6f}, 0.3f, false);
  Circle("T3", {-3.4f, 2.9f}, 0.3f, true);
  Circle("S4", {0.24f, 0.26f}, 0.1f, false);
  Circle("far", {20, 20}, 0.3f, true);
  f.Step();
  // Two triggers' pair comes once, under the earlier one, and both hear it at that place.
  EXPECT_EQ(Take(), (Log{"Box1<-S0", "Box1<-S2", "Box1<-T3", "T3<-Box1", "Box1<-S4", "T3<-S2"}));
}

// Clusters crowded enough for every path of the pair search (spread cells, crowded cells,
// shapes on cell edges, boxes, scaled and child objects), checked against Collider2D's own
// pairwise test, in delivery order. `layered` spreads the shapes over collision layers that
// meet only some others: layer 0 meets 0 and 1, layer 1 meets 0 and 2, layer 2 meets 1. The
// crowded first cluster then has its triggers on layer 1 (they never meet each other) and
// its other shapes on layer 0. `sparse` adds a trigger far off, so the triggers' cells no
// longer fit a small grid and the search goes through the hash of covered cells.
void CheckAgainstBruteForce(ShapeWorld& t, bool layered, bool sparse = false) {
  Scene& scene = t.scene();
  if (sparse) t.Circle("far", {400, -300}, 0.3f, true);
  constexpr std::uint32_t kMeets[] = {0b011, 0b101, 0b010};
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> unit(0, 1);
  std::vector<GameObject*> made;
  GameObject& parent = scene.CreateObject("parent");
  parent.transform().localPosition = {0.25f, -0.5f, 0};
  parent.transform().localScale = {1.5f, 1.5f, 1};
  parent.transform().localRotation = 30;
  // The first cluster sits inside one cell, the second on a cell corner.
  const Vector2 centres[] = {{0.25f, 0.25f}, {0.5f, 0.5f}, {3, -2}, {-2.5f, 1}};
  for (int i = 0; i < 240; ++i) {
    const Vector2 c = centres[i % 4];
    const float spread = (i % 4 == 0) ? 0.3f : 1.5f;
    ShapeParams params;
    params.trigger = unit(gen) < 0.6f;
    params.shape = unit(gen) < 0.2f ? Collider2D::Shape::Box : Collider2D::Shape::Circle;
    params.radius = 0.02f + 0.2f * unit(gen);
    params.size = {0.05f + 0.8f * unit(gen), 0.05f + 0.8f * unit(gen)};
    const Vector2 at{c.x + spread * (unit(gen) - 0.5f), c.y + spread * (unit(gen) - 0.5f)};
    GameObject* o;
    if (i % 17 == 0) {
      o = &scene.CreateObject("o" + std::to_string(i), &parent);
      o->transform().localPosition = Vector3(at);
      t.Fill(*o, params);
      o->GetComponent<Collider2D>()->offset = {0.05f, -0.03f};
    } else {
      o = &t.Make("o" + std::to_string(i), at, params);
      if (i % 5 == 0) o->transform().localScale = {1.3f, 0.7f, 1};
    }
    const int layer = i % 4 == 0 ? (params.trigger ? 1 : 0) : static_cast<int>(gen() % 3);
    if (layered) {
      o->GetComponent<Collider2D>()->SetCollisionLayer(static_cast<std::uint8_t>(layer),
                                                       kMeets[layer]);
    }
    made.push_back(o);
  }
  t.f.Step();

  Log expected;
  for (std::size_t a = 0; a < made.size(); ++a) {
    const auto& ca = *made[a]->GetComponent<Collider2D>();
    if (!ca.isTrigger) continue;
    for (std::size_t b = 0; b < made.size(); ++b) {
      const auto& cb = *made[b]->GetComponent<Collider2D>();
      if (b == a || (cb.isTrigger && b < a) || !ca.Overlaps(cb)) continue;
      if (!ca.MeetsLayerOf(cb)) continue;
      expected.push_back(made[a]->name + "<-" + made[b]->name);
      if (cb.isTrigger) expected.push_back(made[b]->name + "<-" + made[a]->name);
    }
  }
  EXPECT_GT(expected.size(), layered ? 100u : 300u);  // the clusters really are crowded
  EXPECT_EQ(t.Take(), expected);
  t.f.Step();
  EXPECT_EQ(t.Take(), Log{});
}

TEST_F(PhysicsTest, EventsMatchAllPairsBruteForce) {
  CheckAgainstBruteForce(*this, false);
}

TEST_F(PhysicsTest, EventsMatchAllPairsBruteForceWhenTheTriggersAreFarApart) {
  CheckAgainstBruteForce(*this, false, true);
}

TEST_F(PhysicsTest, OnlyShapesWhoseLayersMeetFormPairs) {
  CheckAgainstBruteForce(*this, true);
}

// A step with few shapes tests each trigger against each other shape instead of going through
// the hash. Each layout is played for a few steps (`change` runs before each step after the
// first) with either search forced, and at the default switch-over with and without far-off
// shapes that push the step onto the hash: every run must hear the same events in the same
// order.
struct SearchLayout {
  const char* name;
  std::function<void(ShapeWorld&)> build;
  std::function<void(ShapeWorld&, int step)> change;
};

// Find() passes over hidden objects, and a layout hides some.
GameObject& Named(ShapeWorld& w, const std::string& name) {
  for (const auto& o : w.scene().objects()) {
    if (o->name == name) return *o;
  }
  ADD_FAILURE() << "no object " << name;
  return w.scene().CreateObject(name);
}
ShapeParams Box(float w, float h, bool trigger) {
  return {Collider2D::Shape::Box, 0, {w, h}, trigger, false};
}

const SearchLayout kSearchLayouts[] = {
    {"touching edges on cell boundaries",
     [](ShapeWorld& w) {
       // Cells are 0.5 wide: each pair touches exactly on a cell line.
       w.Circle("T", {0.25f, 0.25f}, 0.25f, true);
       w.Circle("S", {0.75f, 0.25f}, 0.25f, false);
       w.Make("TB", {1.0f, 2.0f}, Box(1, 1, true));
       w.Make("SB", {2.0f, 2.0f}, Box(1, 1, false));
       w.Make("SC", {1.0f, 3.0f}, {Collider2D::Shape::Circle, 0.5f, {1, 1}, false, false});
     },
     [](ShapeWorld& w, int step) {
       // Apart by a hair, then touching again.
       const float gap = step == 1 ? 0.001f : 0;
       Named(w, "S").transform().SetPosition({0.75f + gap, 0.25f, 0});
       Named(w, "SB").transform().SetPosition({2.0f + gap, 2.0f, 0});
     }},
    {"shapes across cell boundaries",
     [](ShapeWorld& w) {
       w.Make("Wide", {0, 0}, Box(3.3f, 2.1f, true));
       w.Circle("Corner", {0.5f, 0.5f}, 0.2f, false);
       w.Circle("Edge", {1.6f, -0.9f}, 0.15f, false);
       w.Make("Bar", {-1.0f, 1.2f}, Box(0.1f, 2.7f, false));
       w.Circle("Out", {2.0f, 1.3f}, 0.1f, false);
       GameObject& parent = w.scene().CreateObject("Parent");
       parent.transform().localPosition = {0.5f, 0.5f, 0};
       parent.transform().localScale = {1.5f, 0.5f, 1};
       GameObject& child = w.scene().CreateObject("Child", &parent);
       child.transform().localPosition = {0.9f, -0.4f, 0};
       w.Fill(child, Box(0.6f, 0.6f, false));
     },
     [](ShapeWorld& w, int step) {
       Named(w, "Wide").transform().SetPosition({0.1f * static_cast<float>(step), 0.9f, 0});
     }},
    {"circles whose boxes meet but not they",
     [](ShapeWorld& w) {
       w.Circle("T", {0, 0}, 0.5f, true);
       w.Circle("Diagonal", {0.62f, 0.62f}, 0.35f, false);  // 0.877 apart, radii 0.85
       w.Circle("Near", {0.6f, 0.55f}, 0.35f, false);       // 0.814 apart
       w.Make("BoxCorner", {-0.75f, -0.75f}, Box(0.6f, 0.6f, false));
     },
     [](ShapeWorld& w, int step) {
       Named(w, "Diagonal")
           .transform()
           .SetPosition({0.62f - 0.03f * static_cast<float>(step), 0.62f, 0});
     }},
    {"a trigger meeting triggers",
     [](ShapeWorld& w) {
       w.Circle("T1", {0, 0}, 0.4f, true);
       w.Circle("T2", {0.5f, 0}, 0.4f, true);
       w.Make("T3", {0.2f, 0.3f}, Box(0.5f, 0.5f, true));
       w.Circle("S", {0.25f, -0.2f}, 0.2f, false);
       // An object's own two shapes never pair.
       GameObject& twin = w.Circle("Twin", {3, 3}, 0.5f, true);
       twin.AddComponent<Collider2D>().radius = 0.3f;
     },
     [](ShapeWorld& w, int step) {
       // Hidden for a step, T1 comes back behind the later triggers in the step's list of
       // shapes: their pairs still name it first.
       if (step == 1) Named(w, "T1").SetActive(false);
       if (step == 2) Named(w, "T1").SetActive(true);
       if (step == 2) Named(w, "T2").transform().SetPosition({5, 0, 0});
       if (step == 3) Named(w, "T2").transform().SetPosition({0.1f, 0.1f, 0});
     }},
    {"layers that do not meet",
     [](ShapeWorld& w) {
       auto put = [&](GameObject& o, std::uint8_t layer, std::uint32_t meets) {
         o.GetComponent<Collider2D>()->SetCollisionLayer(layer, meets);
       };
       put(w.Circle("Shot", {0, 0}, 0.5f, true), 1, 1u << 2);
       put(w.Circle("Shot2", {0.1f, 0}, 0.5f, true), 1, 1u << 2);  // shots never meet shots
       put(w.Circle("Foe", {0.2f, 0}, 0.3f, false), 2, 1u << 1);
       put(w.Circle("Deaf", {-0.2f, 0}, 0.3f, false), 2, 1u << 3);  // one way is not enough
       put(w.Circle("Other", {0, 0.2f}, 0.3f, false), 3, 1u << 1);
       put(w.Circle("Any", {0, -0.2f}, 0.3f, true), 0, 0xffffffffu);
     },
     [](ShapeWorld& w, int step) {
       if (step == 2) Named(w, "Deaf").GetComponent<Collider2D>()->SetCollisionLayer(2, 1u << 1);
     }},
    {"triggers on layers that meet themselves, each other, one way or not at all",
     [](ShapeWorld& w) {
       auto put = [&](GameObject& o, std::uint8_t layer, std::uint32_t meets) {
         o.GetComponent<Collider2D>()->SetCollisionLayer(layer, meets);
       };
       // Shots of a layer that does not meet itself, shots they can hit, a crowd of a layer
       // that meets itself, one that meets the shots while they do not meet it, and one that
       // meets every layer: all over one spot, the later ones made first.
       put(w.Circle("Crowd1", {0.1f, 0.1f}, 0.4f, true), 4, (1u << 4) | (1u << 2));
       for (int i = 0; i < 3; ++i) {
         const float x = 0.1f * static_cast<float>(i);
         put(w.Circle("Shot" + std::to_string(i), {x, 0}, 0.3f, true), 3, (1u << 5) | (1u << 2));
         put(w.Circle("Hittable" + std::to_string(i), {0, x}, 0.3f, true), 5, 1u << 3);
       }
       put(w.Circle("Crowd2", {0.2f, 0.1f}, 0.4f, true), 4, (1u << 4) | (1u << 2));
       put(w.Circle("OneWay", {0, 0}, 0.5f, true), 6, 1u << 3);
       put(w.Circle("Any", {0.05f, 0.05f}, 0.5f, true), 0, 0xffffffffu);
       put(w.Circle("Foe", {0.1f, 0}, 0.3f, false), 2, (1u << 3) | (1u << 4));
     },
     [](ShapeWorld& w, int step) {
       if (step == 2) Named(w, "Shot1").transform().SetPosition({4, 4, 0});
       if (step == 3) Named(w, "Crowd1").SetActive(false);
     }},
    {"shapes restarted since the last step",
     [](ShapeWorld& w) {
       w.Circle("T", {0, 0}, 0.5f, true);
       w.Circle("Back", {0.3f, 0}, 0.3f, false);
       w.Circle("TBack", {0, 0.3f}, 0.3f, true);
       w.Circle("Stays", {-0.3f, 0}, 0.3f, false);
     },
     [](ShapeWorld& w, int step) {
       // Hidden and shown again between two steps, or hidden for a whole step.
       GameObject& back = Named(w, "Back");
       GameObject& tBack = Named(w, "TBack");
       if (step == 1) back.SetActive(false), back.SetActive(true), tBack.SetActive(false);
       if (step == 2) tBack.SetActive(true);
       if (step == 3) Named(w, "T").SetActive(false), Named(w, "T").SetActive(true);
     }},
};

Log PlayLayout(const SearchLayout& layout, std::size_t directUpTo, int farShapes) {
  ShapeWorld w;
  w.scene().physics().SetDirectSearchUpTo(directUpTo);
  for (int i = 0; i < farShapes; ++i) {
    w.Circle("far" + std::to_string(i), {100.0f + static_cast<float>(i), 100}, 0.3f, i % 2 == 0);
  }
  layout.build(w);
  Log heard;
  for (int step = 0; step < 4; ++step) {
    if (step > 0) layout.change(w, step);
    w.f.Step();
    heard.push_back("step " + std::to_string(step));
    for (std::string& e : w.Take()) heard.push_back(std::move(e));
  }
  return heard;
}

TEST(PhysicsSearch, FewShapesFindTheSamePairsAsTheHash) {
  constexpr std::size_t kAlways = static_cast<std::size_t>(-1);
  const int aboveTheSwitch = static_cast<int>(PhysicsWorld::kDirectSearchUpTo);
  for (const SearchLayout& layout : kSearchLayouts) {
    SCOPED_TRACE(layout.name);
    const Log hash = PlayLayout(layout, 0, 0);
    EXPECT_GE(hash.size(), 4u + 2u);  // the layout really gives events (two at least)
    EXPECT_EQ(PlayLayout(layout, kAlways, 0), hash);
    EXPECT_EQ(PlayLayout(layout, PhysicsWorld::kDirectSearchUpTo, 0), hash);
    EXPECT_EQ(PlayLayout(layout, PhysicsWorld::kDirectSearchUpTo, aboveTheSwitch), hash);
  }
}

TEST_F(PhysicsTest, ABurstOnOneSpotGivesItsScratchMemoryBack) {
  // 1,200 triggers on one spot: 719,400 pairs, every one delivered.
  std::vector<GameObject*> crowd;
  for (int i = 0; i < 1200; ++i)
    crowd.push_back(&Circle("c" + std::to_string(i), {0, 0}, 0.1f, true));
  f.Step();
  EXPECT_EQ(scene().physics().pairCount(), 1200u * 1199u / 2);
  EXPECT_GT(scene().physics().scratchBytes(), 20u << 20);
  // Once the crowd has gone the lists shrink to what a frame needs, and a steady field keeps
  // what it has.
  for (GameObject* o : crowd) o->SetActive(false);
  Take();
  f.Step(2);
  EXPECT_LT(scene().physics().scratchBytes(), PhysicsWorld::kKeptScratchBytes);
  EXPECT_EQ(scene().physics().pairCount(), 0u);
}

struct PoolPhysicsTest : PhysicsTest {
  PoolPhysicsTest() {
    shot = &f.engine.resources.Add(
        std::make_unique<Template>(f.engine, "Shot", [this](GameObject& root) {
          auto& c = root.AddComponent<Collider2D>();
          c.radius = 0.2f;
          c.isTrigger = true;
          root.AddComponent<Listener>(&log);
        }));
  }
  GameObject& Spawn(Vector2 at, const std::string& name) {
    GameObject& o = scene().pool().Spawn(*shot, Vector3(at));
    o.name = name;
    return o;
  }
  Template* shot;
};

TEST_F(PoolPhysicsTest, AHandBackStopsThatObjectsEventsForTheFrame) {
  GameObject& a = Spawn({0, 0}, "A");
  Circle("S1", {0.1f, 0}, 0.2f, false);
  Circle("S2", {-0.1f, 0}, 0.2f, false);
  GameObject& b = Spawn({0, 0.1f}, "B");  // a trigger too: A and B would hear each other
  a.GetComponent<Listener>()->then = [&](Collider2D&) { scene().pool().Despawn(a); };
  f.Step();
  // A hears its first event and is gone: not S2, not B (nor B of A).
  EXPECT_EQ(Take(), (Log{"A<-S1", "B<-S1", "B<-S2"}));
  EXPECT_FALSE(a.activeSelf());
  EXPECT_TRUE(b.activeSelf());
}

TEST_F(PoolPhysicsTest, TakenOutAgainInTheSameHandlerItWaitsForTheNextStep) {
  GameObject& a = Spawn({0, 0}, "A");
  Circle("S1", {0.1f, 0}, 0.2f, false);
  Circle("S2", {-0.1f, 0}, 0.2f, false);
  bool respawned = false;
  a.GetComponent<Listener>()->then = [&](Collider2D&) {
    if (respawned) return;
    respawned = true;
    scene().pool().Despawn(a);
    ASSERT_EQ(&Spawn({0, 0}, "A"), &a);  // the pool hands the same object out again
  };
  f.Step();
  EXPECT_EQ(Take(), Log{"A<-S1"});  // the old life's S2 event is not delivered
  f.Step();
  // A new life: both overlaps start afresh.
  EXPECT_EQ(Take(), (Log{"A<-S1", "A<-S2"}));
  f.Step();
  EXPECT_EQ(Take(), Log{});
}

TEST_F(PoolPhysicsTest, HandedBackAndTakenOutAgainItEntersAgain) {
  Circle("S", {0, 0}, 0.2f, false);
  GameObject& a = Spawn({0.1f, 0}, "A");
  f.Step();
  EXPECT_EQ(Take(), Log{"A<-S"});
  // Between two steps (as an update would): the pair did not break in any step, yet this is
  // a new life of the shot.
  scene().pool().Despawn(a);
  ASSERT_EQ(&Spawn({0.1f, 0}, "A"), &a);
  f.Step();
  EXPECT_EQ(Take(), Log{"A<-S"});
  // Out of the pool for a whole step: the same.
  scene().pool().Despawn(a);
  f.Step();
  ASSERT_EQ(&Spawn({0.1f, 0}, "A"), &a);
  f.Step();
  EXPECT_EQ(Take(), Log{"A<-S"});
}

TEST_F(PhysicsTest, PointQuerySkipsIgnoreRaycastAndTakesTheFirstMade) {
  GameObject& hidden = Circle("hidden", {0, 0}, 1, false);
  hidden.layer = "IgnoreRaycast";
  GameObject& off = Circle("off", {0, 0}, 1, false);
  off.GetComponent<Collider2D>()->enabled = false;
  GameObject& first = Make("first", {0.5f, 0}, {Collider2D::Shape::Box, 0, {1, 2}, false, false});
  Circle("second", {0, 0}, 1, true);
  const PhysicsWorld& world = scene().physics();
  EXPECT_EQ(world.OverlapPoint({0.2f, 0.9f}), first.GetComponent<Collider2D>());
  EXPECT_EQ(world.OverlapPoint({1.0f, 1.0f}), first.GetComponent<Collider2D>());  // edges are in
  EXPECT_EQ(world.OverlapPoint({-0.5f, 0})->gameObject().name, "second");
  EXPECT_EQ(world.OverlapPoint({1.01f, 1.01f}), nullptr);
  first.SetActive(false);
  EXPECT_EQ(world.OverlapPoint({0.2f, 0.9f})->gameObject().name, "second");
  EXPECT_EQ(world.OverlapPoint({5, 5}), nullptr);
}

TEST_F(PhysicsTest, BodiesMoveByVelocityTimesDeltaUnlessStill) {
  struct Case {
    const char* name;
    bool simulated, kinematic, enabled, active;
    bool moves;
  };
  const Case cases[] = {
      {"moving", true, false, true, true, true},
      {"not simulated", false, false, true, true, false},
      {"kinematic", true, true, true, true, false},
      {"body disabled", true, false, false, true, false},
      {"inactive", true, false, true, false, false},
  };
  std::vector<GameObject*> objects;
  for (const Case& c : cases) {
    GameObject& o = scene().CreateObject(c.name);
    o.transform().SetPosition({1, 2, 0});
    auto& b = o.AddComponent<Rigidbody2D>();
    b.velocity = {3, -6};
    b.simulated = c.simulated;
    b.isKinematic = c.kinematic;
    b.enabled = c.enabled;
    o.SetActive(c.active);
    objects.push_back(&o);
  }
  // A child body moves in world units too, whatever its parent's scale.
  GameObject& parent = scene().CreateObject("parent");
  parent.transform().localScale = {2, 2, 1};
  GameObject& child = scene().CreateObject("child", &parent);
  child.AddComponent<Rigidbody2D>().velocity = {3, 0};
  f.Step(6);
  const float moved = static_cast<float>(6 * SceneFixture::kFrame);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const Vector3 p = objects[i]->transform().position();
    const Vector3 want =
        cases[i].moves ? Vector3(1 + 3 * moved, 2 - 6 * moved, 0) : Vector3(1, 2, 0);
    EXPECT_NEAR(p.x, want.x, 1e-4f);
    EXPECT_NEAR(p.y, want.y, 1e-4f);
  }
  EXPECT_NEAR(child.transform().position().x, 3 * moved, 1e-4f);
}

// Bodies removed in one frame leave the others moving, and one made right after them moves too.
TEST_F(PhysicsTest, BodiesLeftAfterManyGoKeepMoving) {
  std::vector<GameObject*> bodies;
  for (int i = 0; i < 10; ++i) {
    GameObject& o = scene().CreateObject("b" + std::to_string(i));
    o.AddComponent<Rigidbody2D>().velocity = {6, 0};
    bodies.push_back(&o);
  }
  for (int i = 0; i < 10; i += 2) scene().Destroy(*bodies[static_cast<std::size_t>(i)]);
  f.Step();
  GameObject& late = scene().CreateObject("late");
  late.AddComponent<Rigidbody2D>().velocity = {0, 6};
  const float before = bodies[1]->transform().position().x;
  f.Step(3);
  const float moved = static_cast<float>(3 * SceneFixture::kFrame) * 6;
  for (int i = 1; i < 10; i += 2) {
    EXPECT_NEAR(bodies[static_cast<std::size_t>(i)]->transform().position().x, before + moved,
                1e-4f);
  }
  EXPECT_NEAR(late.transform().position().y, moved, 1e-4f);
}

TEST_F(PhysicsTest, AShapeWhoseBodyIsNotSimulatedOverlapsNothing) {
  Circle("T", {0, 0}, 0.5f, true);
  GameObject& s = Make("S", {0.2f, 0}, {Collider2D::Shape::Circle, 0.5f, {1, 1}, false, true});
  auto& body = *s.GetComponent<Rigidbody2D>();
  body.velocity = {1, 0};
  body.simulated = false;
  f.Step(3);
  EXPECT_EQ(Take(), Log{});
  EXPECT_EQ(scene().physics().pairCount(), 0u);
  EXPECT_EQ(s.transform().position().x, 0.2f);
  EXPECT_EQ(scene().physics().OverlapPoint({0.6f, 0}), nullptr);  // inside S only
  body.simulated = true;
  f.Step();
  EXPECT_EQ(Take(), Log{"T<-S"});
}

// Shapes on hidden objects, and shapes that meet no layer, are left out of the step until
// they are shown again or given layers: they must come back whichever way that happens.
TEST_F(PhysicsTest, HiddenOrLayerlessShapesTakePartAgainOnceShownOrGivenLayers) {
  Circle("T", {0, 0}, 0.5f, true);
  GameObject& hidden = Circle("Hidden", {0.2f, 0}, 0.5f, false);
  GameObject& parent = scene().CreateObject("Parent");
  GameObject& child = Circle("Child", {0, 0.2f}, 0.5f, false);
  child.transform().SetParent(&parent);
  GameObject& silent = Circle("Silent", {-0.2f, 0}, 0.5f, false);
  auto& silentShape = *silent.GetComponent<Collider2D>();
  silentShape.SetCollisionLayer(0, 0);
  hidden.SetActive(false);
  parent.SetActive(false);
  f.Step(2);
  EXPECT_EQ(Take(), Log{});
  // Shown between steps, through itself or through its parent; a mask given back.
  hidden.SetActive(true);
  parent.SetActive(true);
  silentShape.SetCollisionLayer(0, 1u);
  f.Step();
  EXPECT_EQ(Take(), (Log{"T<-Hidden", "T<-Child", "T<-Silent"}));
  // Hidden and shown again between two steps: it starts afresh, as a pooled object does.
  hidden.SetActive(false);
  hidden.SetActive(true);
  f.Step();
  EXPECT_EQ(Take(), Log{"T<-Hidden"});
  // Hidden for a step and shown again: a new overlap. A shape added to a hidden object joins
  // when the object is shown.
  hidden.SetActive(false);
  hidden.AddComponent<Collider2D>().radius = 0.5f;
  f.Step();
  hidden.SetActive(true);
  f.Step();
  EXPECT_EQ(Take(), (Log{"T<-Hidden", "T<-Hidden"}));
  // A shape that keeps meeting no layer never pairs, even when shown again.
  silentShape.SetCollisionLayer(0, 0);
  silent.SetActive(false);
  f.Step();
  silent.SetActive(true);
  f.Step(2);
  EXPECT_EQ(Take(), Log{});
}

}  // namespace
}  // namespace mf
