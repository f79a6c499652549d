// The object model, routines, templates, pool and scene loading as the game relies on them.
#include "platform/engine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene.hpp"
#include "platform/template.hpp"
#include "support/scene_fixture.hpp"

namespace mf {
namespace {

using test::SceneFixture;

/// Writes what happens to it into a shared list.
struct Recorder : Component {
  // The list belongs to the test and must outlive the component, which writes to it up to its
  // removal; the tests declare it before the fixture so that it is destroyed after it.
  explicit Recorder(std::vector<std::string>* out, std::string tag = "")
      : log(out), name(std::move(tag)) {}
  std::vector<std::string>* log;
  std::string name;
  int starts = 0, updates = 0;
  int value = 0;
  void Awake() override { log->push_back(name + ":awake"); }
  void Start() override {
    ++starts;
    log->push_back(name + ":start");
  }
  void Update() override {
    ++updates;
    // Logging just the first update keeps later events at the end of the list, where the tests
    // look with back().
    if (updates == 1) log->push_back(name + ":update");
  }
  void OnDestroy() override { log->push_back(name + ":destroy"); }
};

TEST(ObjectModel, CreationMomentsThenStartStepsBeforeTheFirstFrame) {
  std::vector<std::string> log;
  SceneFixture f([&](Scene& s) {
    s.CreateObject("a").AddComponent<Recorder>(&log, "a");
    s.CreateObject("b").AddComponent<Recorder>(&log, "b");
    GameObject& hidden = s.CreateObject("hidden");
    hidden.AddComponent<Recorder>(&log, "hidden");
    // The component was added while the object was active, yet no wake is logged: waking waits
    // until the build function has returned, and by then the object is hidden.
    hidden.SetActive(false);
    auto& off = s.CreateObject("off").AddComponent<Recorder>(&log, "off");
    off.enabled = false;
  });
  EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "b:awake", "off:awake"}));
  f.Step();
  // Both starts come before the first update, so an Update can rely on what another component's
  // Start set up in the same frame.
  EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "b:awake", "off:awake", "a:start", "b:start",
                                           "a:update", "b:update"}));
  // The disabled component never starts; the hidden object wakes and starts when shown.
  f.Step(5);
  auto* off = f.scene().Find("off")->GetComponent<Recorder>();
  EXPECT_EQ(off->starts, 0);
  EXPECT_EQ(off->updates, 0);
  for (const auto& o : f.scene().objects()) {
    if (o->name == "hidden") o->SetActive(true);
  }
  // Showing the object wakes it inside SetActive, with no Step between; its start waits for the
  // next Step.
  EXPECT_EQ(log.back(), "hidden:awake");
  f.Step();
  EXPECT_EQ(f.scene().Find("hidden")->GetComponent<Recorder>()->starts, 1);
}

TEST(ObjectModel, RemovalTakesEffectAtTheEndOfTheFrame) {
  std::vector<std::string> log;
  SceneFixture f([&](Scene& s) {
    GameObject& parent = s.CreateObject("parent");
    s.CreateObject("child", &parent).AddComponent<Recorder>(&log, "child");
    parent.tag = "Enemy";
  });
  f.Step();
  GameObject* parent = f.scene().Find("parent");
  // After the next Step the raw pointer is dead, so the removal is followed through Refs.
  Ref<GameObject> parentRef(parent);
  Ref<Recorder> childRef(f.scene().Find("child")->GetComponent<Recorder>());
  f.scene().Destroy(*parent);
  // Still present for every test until the frame ends.
  EXPECT_TRUE(parentRef);
  EXPECT_EQ(f.scene().FindWithTag("Enemy"), parent);
  EXPECT_NE(childRef, nullptr);
  f.Step();
  EXPECT_FALSE(parentRef);
  EXPECT_EQ(parentRef, nullptr);
  EXPECT_EQ(childRef.get(), nullptr);  // children go with their parent
  EXPECT_EQ(f.scene().FindWithTag("Enemy"), nullptr);
  EXPECT_EQ(log.back(), "child:destroy");
}

TEST(ObjectModel, DelayedRemovalFollowsGameTime) {
  SceneFixture f([](Scene& s) { s.CreateObject("x"); });
  Ref<GameObject> x(f.scene().Find("x"));
  f.scene().Destroy(*x, 1.0);
  // A Step is 1/60 s, so one second is due at the 60th: present after 59, gone after one more.
  f.Step(59);
  EXPECT_TRUE(x);
  f.Step(1);
  EXPECT_FALSE(x);
}

// Timed removals and timed releases to the pool are looked at only once the earliest is due:
// each must still go in exactly its own frame, however they were asked for (out of order,
// while others wait, one going behind the list's back).
struct Timed {
  int askedAt;      // frame at which it is asked for
  int delayFrames;  // the delay, in frames of 1/60 s
  bool goesEarly;   // destroyed outright meanwhile (at frame 20)
};
// The due frames are 60, 15, 30, 15, 16, 100, 17, 21 and 45. Two share a frame, the one asked for
// at 16 is due before several older ones, and the early one would itself have come due at 45,
// together with the last row.
constexpr Timed kTimed[] = {
    {0, 60, false},  {0, 15, false}, {0, 30, false}, {0, 15, false}, {10, 6, false},
    {10, 90, false}, {16, 1, false}, {0, 45, true},  {40, 5, false},
};

/// The frame (counting Steps) at which each object of kTimed went, -1 if never.
template <class Ask, class Gone>
std::vector<int> FramesGone(test::SceneFixture& f, const std::vector<GameObject*>& objects, Ask ask,
                            Gone gone) {
  std::vector<int> at(objects.size(), -1);
  for (int frame = 0; frame <= 120; ++frame) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
      // The pointers are used without a check, so an object must still exist at its asking frame
      // and, if it goes early, at frame 20; the rows of kTimed keep to that.
      if (kTimed[i].askedAt == frame) ask(*objects[i], kTimed[i].delayFrames / 60.0);
      if (kTimed[i].goesEarly && frame == 20) f.scene().Destroy(*objects[i]);
    }
    f.Step();
    for (std::size_t i = 0; i < objects.size(); ++i) {
      // By now frame + 1 Steps are done. A removal asked for at 10 with 6 frames to wait is seen
      // after the Step of loop value 15 and noted as 16. The first sighting stands.
      if (at[i] < 0 && gone(i)) at[i] = frame + 1;
    }
  }
  return at;
}

std::vector<int> ExpectedFrames() {
  std::vector<int> want;
  // An early one is destroyed before the Step of loop value 20, so it is gone once 21 Steps are
  // done; the others go at asking frame plus delay, as 40 + 5 = 45.
  for (const Timed& t : kTimed) want.push_back(t.goesEarly ? 21 : t.askedAt + t.delayFrames);
  return want;
}

TEST(ObjectModel, TimedRemovalsGoEachInTheirOwnFrame) {
  SceneFixture f([](Scene& s) {
    for (std::size_t i = 0; i < std::size(kTimed); ++i) s.CreateObject("t" + std::to_string(i));
  });
  std::vector<GameObject*> objects;
  std::vector<Ref<GameObject>> refs;
  // The scene holds nothing else, so objects() lines up with kTimed by index. A Ref tells when its
  // object has gone, which a raw pointer cannot.
  for (const auto& o : f.scene().objects()) objects.push_back(o.get()), refs.emplace_back(*o);
  const auto at = FramesGone(
      f, objects, [&](GameObject& o, double delay) { f.scene().Destroy(o, delay); },
      [&](std::size_t i) { return !refs[i]; });
  EXPECT_EQ(at, ExpectedFrames());
}

// Placing an object under an unrotated, unscaled root takes a short way: it must land exactly
// where the general way puts it, which the same parent one level down (under a root that
// changes nothing) still takes.
TEST(ObjectModel, PlacingUnderAPlainRootLandsWhereTheGeneralWayPutsIt) {
  struct Case {
    Vector3 parentAt;
    float parentTurn;
    Vector3 parentScale;
    Vector3 world;
  };
  // Very large, tiny and negative-zero coordinates are where a different order of arithmetic in
  // the two ways would show in the rounding.
  const Case cases[] = {
      {{0, 0, 0}, 0, Vector3::one(), {1.5f, -2.25f, 3}},
      {{360.1f, -640.3f, 0.7f}, 0, Vector3::one(), {0.1f, 1e7f, -3.3f}},
      {{-0.0f, 1e-8f, 5}, 0, Vector3::one(), {1e-8f, -0.0f, 5}},
      {{12.5f, 3, 0}, 30, Vector3::one(), {4, 5, 6}},  // turned: the general way
      {{12.5f, 3, 0}, 0, {2, 0.5f, 1}, {4, 5, 6}},     // scaled: the general way
      {{7, 7, 7}, -90, {3, 3, 3}, {-1.25f, 8.5f, 0.1f}},
  };
  SceneFixture f([](Scene&) {});
  for (const Case& c : cases) {
    Scene& s = f.scene();
    GameObject& root = s.CreateObject("root");
    GameObject& plain = s.CreateObject("plain");  // changes nothing, but is a parent
    GameObject& nested = s.CreateObject("nested", &plain);
    for (GameObject* p : {&root, &nested}) {
      p->transform().localPosition = c.parentAt;
      p->transform().localRotation = c.parentTurn;
      p->transform().localScale = c.parentScale;
    }
    Transform& quick = s.CreateObject("quick", &root).transform();
    Transform& general = s.CreateObject("general", &nested).transform();
    quick.SetPosition(c.world);
    general.SetPosition(c.world);
    EXPECT_EQ(quick.localPosition, general.localPosition) << c.world.x;
    // MoveTo is given the position both objects already have; its return value must match too, not
    // just the stored local position.
    EXPECT_EQ(quick.MoveTo(c.world), general.MoveTo(c.world)) << c.world.x;
    EXPECT_EQ(quick.localPosition, general.localPosition) << c.world.x;
  }
}

TEST(ObjectModel, TagAndTypeQueriesAreInCreationOrderAndSkipInactive) {
  std::vector<std::string> log;
  SceneFixture f([&](Scene& s) {
    for (const char* n : {"e1", "e2", "e3"}) {
      GameObject& o = s.CreateObject(n);
      o.tag = "Enemy";
      o.AddComponent<Recorder>(&log, n);
    }
    s.Find("e2")->SetActive(false);
  });
  auto enemies = f.scene().FindGameObjectsWithTag("Enemy");
  ASSERT_EQ(enemies.size(), 2u);
  EXPECT_EQ(enemies[0]->name, "e1");
  EXPECT_EQ(enemies[1]->name, "e3");
  auto recorders = f.scene().FindObjectsOfType<Recorder>();
  ASSERT_EQ(recorders.size(), 2u);
  EXPECT_EQ(recorders[1]->name, "e3");
}

TEST(ObjectModel, TransformsComposeThroughParents) {
  SceneFixture f([](Scene& s) {
    GameObject& p = s.CreateObject("p");
    p.transform().localPosition = {1, 2, 0};
    p.transform().localRotation = 90;
    p.transform().localScale = {2, 2, 1};
    // World position by hand: (1, 0) scaled by 2 is (2, 0), turned by 90 degrees is (0, 2), moved
    // by the parent is (1, 4). Up, (0, 1), turns to (-1, 0).
    s.CreateObject("c", &p).transform().localPosition = {1, 0, 0};
  });
  Transform& c = f.scene().Find("c")->transform();
  EXPECT_NEAR(c.position().x, 1, 1e-5);
  EXPECT_NEAR(c.position().y, 4, 1e-5);
  EXPECT_NEAR(c.up().x, -1, 1e-5);
  // The way back undoes the steps in reverse: (5, 5) less (1, 2) is (4, 3), turned back (3, -4),
  // halved (1.5, -2) as the local position.
  c.SetPosition({5, 5, 0});
  EXPECT_NEAR(c.position().x, 5, 1e-5);
  EXPECT_NEAR(c.position().y, 5, 1e-5);
  EXPECT_EQ(f.scene().Find("p")->transform().Find("c"), f.scene().Find("c"));
}

// MoveTo's shortcut under a plain root gives what SetPosition and position() give, to the bit;
// a parent that is turned, scaled or not a root takes the long way, with the same result.
TEST(ObjectModel, MoveToReadsBackWhatSetPositionAndPositionGive) {
  struct Parent {
    Vector3 at;
    float turn;
    Vector3 scale;
    bool underAnother;
  };
  const Parent parents[] = {{{0.1f, 1e3f, 0.3f}, 0, {1, 1, 1}, false},
                            {{0.1f, 1e3f, 0}, 30, {1, 1, 1}, false},
                            {{-7, 0.7f, 0}, 0, {1.5f, 0.5f, 1}, false},
                            {{3, 4, 0}, 0, {1, 1, 1}, true}};
  for (const Parent& p : parents) {
    SceneFixture f([&](Scene& s) {
      GameObject* top = p.underAnother ? &s.CreateObject("top") : nullptr;
      if (top) top->transform().localPosition = {0.3f, -0.2f, 0};
      GameObject& parent = s.CreateObject("p", top);
      parent.transform().localPosition = p.at;
      parent.transform().localRotation = p.turn;
      parent.transform().localScale = p.scale;
      s.CreateObject("a", &parent);
      s.CreateObject("b", &parent);
    });
    Transform& a = f.scene().Find("a")->transform();
    Transform& b = f.scene().Find("b")->transform();
    for (const Vector3 world : {Vector3{333.3f, 17.01f, 0}, Vector3{-0.1f, 1e-3f, 2}}) {
      // b is the reference, set by SetPosition and read by position(); a does both in one call.
      // They are siblings, so their local positions can be compared directly.
      b.SetPosition(world);
      const Vector3 read = a.MoveTo(world);
      EXPECT_EQ(a.localPosition, b.localPosition);
      EXPECT_EQ(read, b.position());
    }
  }
}

// --- routines ---

struct Waiter : Component {
  explicit Waiter(std::vector<std::string>* out) : steps(*out) {}
  std::vector<std::string>& steps;
  bool flag = false;
  Routine WaitGame(double s) {
    steps.push_back("begin");
    co_await Seconds(s);
    steps.push_back("game");
  }
  Routine WaitReal(double s) {
    co_await RealSeconds(s);
    steps.push_back("real");
  }
  Routine WaitFlag() {
    co_await Until([this] { return flag; });
    steps.push_back("flag");
  }
  Routine Frames() {
    co_await NextFrame();
    steps.push_back("frame1");
    co_await NextFrame();
    steps.push_back("frame2");
  }
  Routine RemoveSelf() {
    co_await NextFrame();
    // Removal waits for the end of the frame, so the body still reaches its next wait; it is not
    // resumed from there, and the last entry is not written.
    scene().Destroy(gameObject());
    steps.push_back("asked");
    co_await Seconds(1);
    steps.push_back("never");
  }
  Routine DeactivateSelf() {
    co_await NextFrame();
    // Hiding ends the object's routines, this running one too. A coroutine may be destroyed only
    // while suspended, so the body has to go on to its next co_await, and the entry below is still
    // written.
    gameObject().SetActive(false);
    steps.push_back("hidden");
    co_await NextFrame();
    steps.push_back("never");
  }
};

struct RoutineTest : ::testing::Test {
  // Declared before the fixture, so it is built first and destroyed last: the component holds a
  // reference to it, and tests can read it after the component is gone.
  std::vector<std::string> steps;
  SceneFixture f{[this](Scene& s) { s.CreateObject("w").AddComponent<Waiter>(&steps); }};
  // Looks the component up on each call and does not check the result, so it is for use while the
  // object is there and can be found.
  Waiter& w() { return *f.scene().Find("w")->GetComponent<Waiter>(); }
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWait) {
  w().StartRoutine(w().WaitGame(1));
  // No Step has been taken: the body has run up to its wait by the time StartRoutine returns.
  EXPECT_EQ(w().steps, std::vector<std::string>{"begin"});
}

TEST_F(RoutineTest, SecondsFollowTheTimeScaleAndRealSecondsDoNot) {
  f.engine.time.timeScale = 2;
  f.Step();
  w().StartRoutine(w().WaitGame(1));
  w().StartRoutine(w().WaitReal(1));
  f.Step(30);  // 0.5 s real = 1 s game
  EXPECT_EQ(w().steps, (std::vector<std::string>{"begin", "game"}));
  // 60 frames in all make the one real second; the doubled scale does not shorten it.
  f.Step(30);
  EXPECT_EQ(w().steps.back(), "real");
}

TEST_F(RoutineTest, NextFrameAndUntil) {
  w().StartRoutine(w().Frames());
  w().StartRoutine(w().WaitFlag());
  f.Step();
  EXPECT_EQ(w().steps, std::vector<std::string>{"frame1"});
  w().flag = true;
  f.Step();
  // In the second frame both are due and go on in the order they were started, frame2 before flag.
  EXPECT_EQ(w().steps, (std::vector<std::string>{"frame1", "frame2", "flag"}));
}

TEST_F(RoutineTest, EndsWhenItsObjectIsRemovedEvenByItself) {
  Ref<Waiter> ref(w());
  w().StartRoutine(w().RemoveSelf());
  // Writes its first entry at once, before a Step lets the other routine ask for removal, which is
  // why begin comes first.
  w().StartRoutine(w().WaitGame(0.5));
  f.Step();
  EXPECT_EQ(steps, (std::vector<std::string>{"begin", "asked"}));
  EXPECT_FALSE(ref);
  // Two seconds, longer than both waits, so a routine still alive would have written another
  // entry.
  f.Step(120);
  EXPECT_EQ(steps, (std::vector<std::string>{"begin", "asked"}));
  EXPECT_EQ(f.scene().routines().size(), 0u);
}

TEST_F(RoutineTest, EndsWhenItsObjectIsDeactivatedEvenByItself) {
  w().StartRoutine(w().DeactivateSelf());
  w().StartRoutine(w().WaitGame(0.5));
  f.Step(60);
  Waiter& waiter = *f.scene().objects().front()->GetComponent<Waiter>();
  EXPECT_EQ(waiter.steps, (std::vector<std::string>{"begin", "hidden"}));
  // Shown again, the old routines stay ended.
  waiter.gameObject().SetActive(true);
  f.Step(60);
  EXPECT_EQ(waiter.steps, (std::vector<std::string>{"begin", "hidden"}));
  EXPECT_EQ(f.scene().routines().size(), 0u);
}

// --- templates and the pool ---

struct Shot : Component {
  int damage = 1;
  int starts = 0;
  void Start() override { ++starts; }
};

struct PoolTest : ::testing::Test {
  PoolTest() {
    shot =
        &f.engine.resources.Add(std::make_unique<Template>(f.engine, "Shot", [](GameObject& root) {
          // 7 differs from the field's default of 1, so a test can tell that the builder has run.
          root.AddComponent<Shot>().damage = 7;
          root.tag = "Projectile";
        }));
  }
  SceneFixture f;
  Template* shot;
  ObjectPool& pool() { return f.scene().pool(); }
};

TEST_F(PoolTest, TemplatesMakeClonesAndKeepAPrototype) {
  EXPECT_EQ(f.engine.resources.Load<Template>("Shot"), shot);
  EXPECT_EQ(f.engine.resources.Load("nothing"), nullptr);
  EXPECT_EQ(shot->prototype().GetComponent<Shot>()->damage, 7);
  // The prototype is a real built object with its fields set, but inactive, so the Steps below
  // give it no start.
  EXPECT_FALSE(shot->prototype().activeInHierarchy());
  GameObject& copy = f.scene().Instantiate(*shot, {1, 2, 0}, 0);
  EXPECT_EQ(copy.name, "Shot(Clone)");
  EXPECT_EQ(copy.transform().position(), Vector3(1, 2, 0));
  f.Step(3);
  EXPECT_EQ(shot->prototype().GetComponent<Shot>()->starts, 0);  // prototypes never run
}

TEST_F(PoolTest, ReuseKeepsFieldsAndSkipsTheStartStep) {
  GameObject& a = pool().Spawn(*shot, {0, 0, 0});
  f.Step();
  a.GetComponent<Shot>()->damage = 99;
  pool().Despawn(a);
  EXPECT_FALSE(a.activeSelf());
  GameObject& b = pool().Spawn(*shot, {3, 0, 0});
  EXPECT_EQ(&a, &b);
  f.Step();
  // The pool hands the object back as it was left: 99, not the builder's 7, and no second Start.
  // Whatever a new life needs fresh must be set by the code that spawns it.
  EXPECT_EQ(b.GetComponent<Shot>()->damage, 99);
  EXPECT_EQ(b.GetComponent<Shot>()->starts, 1);
  EXPECT_EQ(b.transform().position().x, 3);
  // Counts objects made, not spawns: two spawns, one object.
  EXPECT_EQ(pool().madeCount(*shot), 1u);
}

TEST_F(PoolTest, DelayedHandBackAndObjectsItDidNotMake) {
  GameObject& a = pool().Spawn(*shot, {0, 0, 0});
  pool().Despawn(a, 0.5);
  f.Step(29);
  EXPECT_TRUE(a.activeSelf());
  f.Step(1);
  EXPECT_FALSE(a.activeSelf());

  Ref<GameObject> stranger(f.scene().CreateObject("stranger"));
  // The pool did not make this object, so it is removed like a destroyed one instead of being
  // hidden and kept.
  pool().Despawn(*stranger);
  f.Step();
  EXPECT_FALSE(stranger);  // destroyed, not kept
}

TEST_F(PoolTest, TimedHandBacksGoEachInTheirOwnFrame) {
  std::vector<GameObject*> objects;
  std::vector<Ref<GameObject>> refs;
  for (std::size_t i = 0; i < std::size(kTimed); ++i) {
    objects.push_back(&pool().Spawn(*shot, {0, 0, 0}));
    refs.emplace_back(*objects.back());
  }
  // Gone here means hidden or removed: a released object lives on inactive, while the one
  // destroyed at frame 20 is removed with its release still waiting for frame 45.
  const auto at = FramesGone(
      f, objects, [&](GameObject& o, double delay) { pool().Despawn(o, delay); },
      [&](std::size_t i) { return !refs[i] || !refs[i]->activeSelf(); });
  EXPECT_EQ(at, ExpectedFrames());
}

TEST_F(PoolTest, SkipsObjectsDestroyedBehindItsBack) {
  GameObject& a = pool().Spawn(*shot, {0, 0, 0});
  f.scene().Destroy(a, 1.0);  // a shot's 3-s style limit, not restarted by the pool
  // The object enters the pool with its timed removal still running. After 61 frames it has been
  // destroyed there, so the next Spawn must make a new one and the count reaches 2.
  pool().Despawn(a);
  f.Step(61);
  GameObject& b = pool().Spawn(*shot, {0, 0, 0});
  EXPECT_TRUE(b.activeSelf());
  EXPECT_EQ(pool().madeCount(*shot), 2u);
}

TEST_F(PoolTest, ADelayedHandBackBelongsToOneLife) {
  GameObject& a = pool().Spawn(*shot, {0, 0, 0});
  pool().Despawn(a, 1.0);
  pool().Despawn(a);  // released to the pool early
  // Same object, second life. The release asked for in the first was due at frame 60; after 70 the
  // object must still be active, or a reused shot would vanish because of its previous life.
  GameObject& again = pool().Spawn(*shot, {0, 0, 0});
  ASSERT_EQ(&again, &a);
  f.Step(70);
  EXPECT_TRUE(again.activeSelf());
}

// --- scenes ---

TEST(Scenes, LoadAtOnceAndInTheBackgroundWithHeldActivation) {
  Engine engine;
  engine.log.echo = false;
  int menuBuilds = 0;
  engine.scenes().Register("Assets/Scenes/Loading.scene", [](Scene& s) { s.CreateObject("l"); });
  engine.scenes().Register("Assets/Scenes/Menu.scene", [&](Scene&) { ++menuBuilds; });
  // The name is the path's last part without its extension, and loading goes by this name.
  EXPECT_EQ(engine.scenes().buildList()[1].name, "Menu");
  EXPECT_EQ(engine.scenes().buildList()[1].path, "Assets/Scenes/Menu.scene");
  // LoadScene answers with an error text, empty on success; a failed load leaves the active scene
  // as it is.
  EXPECT_EQ(engine.scenes().LoadScene("Loading"), "");
  EXPECT_EQ(engine.scenes().activeName(), "Loading");
  EXPECT_NE(engine.scenes().LoadScene("menu"), "");  // names are case-sensitive
  EXPECT_EQ(engine.scenes().activeName(), "Loading");

  engine.time.timeScale = 2;
  // Nothing sets allowSceneActivation yet, so the load becomes ready and then waits: two Ticks
  // pass and Loading stays active. Once it is set, the next Tick makes the switch.
  auto load = engine.scenes().LoadSceneAsync("Menu");
  ASSERT_TRUE(load);
  engine.Tick(1.0 / 60);
  EXPECT_TRUE(load->ready());
  EXPECT_FALSE(load->isDone);
  engine.Tick(1.0 / 60);
  EXPECT_EQ(engine.scenes().activeName(), "Loading");  // held back
  load->allowSceneActivation = true;
  engine.Tick(1.0 / 60);
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(engine.scenes().activeName(), "Menu");
  EXPECT_EQ(menuBuilds, 1);
  EXPECT_EQ(engine.time.timeScale, 1);  // a scene load ends a speed-up
  // The background form reports an unknown name by null, not by text, so callers test the result
  // first.
  EXPECT_EQ(engine.scenes().LoadSceneAsync("Nope"), nullptr);
}

TEST(Time, ARealFrameIsCappedAtAThirdOfASecond) {
  Engine engine;
  // Both clocks advance by 1/3 instead of 5, as the time scale is 1; one long stall cannot push
  // the game far ahead in a single frame.
  engine.Tick(5.0);
  EXPECT_NEAR(engine.time.unscaledDeltaTime, 1.0 / 3, 1e-6);
  EXPECT_NEAR(engine.time.time, 1.0 / 3, 1e-6);
}

TEST(RandomDraws, StayInTheirRangesAndRepeatWithTheSeed) {
  Random a(5), b(5);
  for (int i = 0; i < 1000; ++i) {
    // The float range is allowed to return its upper end, the whole-number range is not: Range(10)
    // gives 0 to 9.
    float f = a.Range(1.0f, 2.0f);
    EXPECT_GE(f, 1.0f);
    EXPECT_LE(f, 2.0f);
    int n = a.Range(10);
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 10);
    EXPECT_LE(a.insideUnitCircle().sqrMagnitude(), 1.0f);
  }
  // b has made no draw yet, so a fresh generator with its seed must give the same first number.
  // The draws from a in between must not matter, which holds only if the generators share no
  // state.
  Random c(5);
  EXPECT_EQ(b.Range(0.0f, 1.0f), c.Range(0.0f, 1.0f));
}

}  // namespace
}  // namespace mf
