// The engine passes over work that would do nothing (objects without updates, components
// without trigger handlers, shapes far from every trigger, the objects a removal leaves in
// place, component lookups of a class already asked about, objects of other tags); these pin that
// nothing that should run is passed over with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "support/scene_fixture.hpp"

namespace mf {
namespace {

using test::SceneFixture;

struct Counter : Component {
  int updates = 0;
  int hits = 0;
  void Update() override { ++updates; }
  void OnTriggerEnter2D(Collider2D&) override { ++hits; }
};

// Keeps Component's own Update and handler.
struct Quiet : Component {};

TEST(SkippedWork, FrameStepsReachLateAndLateEnabledComponents) {
  SceneFixture f([](Scene& s) {
    s.CreateObject("plain").AddComponent<Quiet>();
    s.CreateObject("off").AddComponent<Counter>().enabled = false;
  });
  f.Step(3);
  // An object passed over as having no updates gains one.
  GameObject& plain = *f.scene().Find("plain");
  Counter& late = plain.AddComponent<Counter>();
  // A disabled component never ran, so nothing is known of it yet.
  Counter& off = *f.scene().Find("off")->GetComponent<Counter>();
  off.enabled = true;
  f.Step(3);
  EXPECT_EQ(late.updates, 3);
  EXPECT_EQ(off.updates, 3);
  // Hidden and shown again, the object still runs.
  plain.SetActive(false);
  f.Step();
  plain.SetActive(true);
  f.Step();
  EXPECT_EQ(late.updates, 4);
}

TEST(SkippedWork, TriggerHandlersAfterSilentComponentsStillHearEveryEnter) {
  SceneFixture f([](Scene& s) {
    GameObject& trigger = s.CreateObject("trigger");
    trigger.AddComponent<Quiet>();
    trigger.AddComponent<Collider2D>().isTrigger = true;
    trigger.AddComponent<Counter>();
    s.CreateObject("wall").AddComponent<Collider2D>();
  });
  GameObject& trigger = *f.scene().Find("trigger");
  GameObject& wall = *f.scene().Find("wall");
  Counter& first = *trigger.GetComponent<Counter>();
  f.Step();
  EXPECT_EQ(first.hits, 1);
  // Apart and back: a second enter, heard by a handler added in between as well.
  wall.transform().SetPosition({5, 0, 0});
  f.Step();
  Counter& added = trigger.AddComponent<Counter>();
  wall.transform().SetPosition({0.2f, 0, 0});
  f.Step();
  EXPECT_EQ(first.hits, 2);
  EXPECT_EQ(added.hits, 1);
}

TEST(SkippedWork, LargeAndDistantShapesPairOnlyWhereATriggerIs) {
  // A wide wall crossing many cells, a trigger touching its far end, and shapes with no
  // trigger near them; the trigger moves along the wall.
  SceneFixture f([](Scene& s) {
    GameObject& wall = s.CreateObject("wall");
    auto& box = wall.AddComponent<Collider2D>();
    box.shape = Collider2D::Shape::Box;
    box.size = {20, 1};
    for (int i = 0; i < 5; ++i) {
      s.CreateObject("far" + std::to_string(i)).transform().SetPosition({0, -10.0f - i, 0});
      s.Find("far" + std::to_string(i))->AddComponent<Collider2D>();
    }
    GameObject& probe = s.CreateObject("probe");
    probe.transform().SetPosition({9.8f, 0.6f, 0});
    probe.AddComponent<Collider2D>().isTrigger = true;
    probe.AddComponent<Counter>();
  });
  GameObject& probe = *f.scene().Find("probe");
  Counter& hits = *probe.GetComponent<Counter>();
  f.Step();
  EXPECT_EQ(hits.hits, 1);
  EXPECT_EQ(f.scene().physics().pairCount(), 1u);
  // Sliding along the wall keeps the one overlap (no new enter); off its end, then back.
  for (float x = 9.8f; x > -9.8f; x -= 0.7f) {
    probe.transform().SetPosition({x, 0.6f, 0});
    f.Step();
  }
  EXPECT_EQ(hits.hits, 1);
  probe.transform().SetPosition({-11, 0.6f, 0});
  f.Step();
  EXPECT_EQ(f.scene().physics().pairCount(), 0u);
  probe.transform().SetPosition({-9.9f, -0.5f, 0});
  f.Step();
  EXPECT_EQ(hits.hits, 2);
}

TEST(SkippedWork, RemovalsKeepTheOthersInCreationOrder) {
  SceneFixture f([](Scene& s) {
    for (int i = 0; i < 12; ++i) {
      GameObject& o = s.CreateObject("o" + std::to_string(i));
      if (i % 4 == 1) s.CreateObject("child" + std::to_string(i), &o);
    }
  });
  f.Step();
  for (int i : {11, 1, 6, 5, 0}) f.scene().Destroy(*f.scene().Find("o" + std::to_string(i)));
  f.Step();
  std::vector<std::string> names;
  for (const auto& o : f.scene().objects()) names.push_back(o->name);
  EXPECT_EQ(names, (std::vector<std::string>{"o2", "o3", "o4", "o7", "o8", "o9", "child9", "o10"}));
}

// Writes its name into a shared list at every update.
struct Stepper : Component {
  Stepper(std::vector<std::string>* out, std::string n) : log(out), name(std::move(n)) {}
  std::vector<std::string>* log;
  std::string name;
  void Update() override { log->push_back(name); }
};

TEST(SkippedWork, FrameStepsKeepCreationOrderAsObjectsGainAndLoseThem) {
  std::vector<std::string> log;
  SceneFixture f([&](Scene& s) {
    s.CreateObject("a").AddComponent<Stepper>(&log, "a0");
    s.CreateObject("b").AddComponent<Quiet>();
    s.CreateObject("c").AddComponent<Stepper>(&log, "c");
  });
  f.Step();
  // Older objects gain updates after younger ones already have theirs.
  f.scene().Find("b")->AddComponent<Stepper>(&log, "b");
  f.scene().Find("a")->AddComponent<Stepper>(&log, "a1");
  f.scene().CreateObject("d").AddComponent<Stepper>(&log, "d");
  f.Step(2);  // the new ones start in the first of these frames and step from the second
  log.clear();
  f.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a0", "a1", "b", "c", "d"}));
  f.scene().Destroy(*f.scene().Find("b"));
  f.Step();
  log.clear();
  f.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a0", "a1", "c", "d"}));
}

struct Shape : Component {};
struct Round : Shape {};
struct Tappable {
  virtual ~Tappable() = default;
};
struct Knob : Component, Tappable {};

TEST(SkippedWork, ComponentLookupsGiveTheSameAnswersEveryTime) {
  SceneFixture f([](Scene& s) {
    GameObject& o = s.CreateObject("o");
    o.AddComponent<Quiet>();
    o.AddComponent<Round>();
    o.AddComponent<Knob>();
    s.CreateObject("plain").AddComponent<Shape>();
  });
  const GameObject& o = *f.scene().Find("o");
  const GameObject& plain = *f.scene().Find("plain");
  for (int round = 0; round < 2; ++round) {  // the second round is answered from memory
    SCOPED_TRACE(round);
    EXPECT_EQ(o.GetComponent<Shape>(), o.components()[1].get());  // a derived class counts
    EXPECT_EQ(o.GetComponent<Round>(), o.components()[1].get());
    EXPECT_EQ(plain.GetComponent<Round>(), nullptr);  // the base is not the derived one
    EXPECT_EQ(plain.GetComponent<Shape>(), plain.components()[0].get());
    EXPECT_EQ(o.GetComponent<Tappable>(), dynamic_cast<Tappable*>(o.components()[2].get()));
    EXPECT_EQ(plain.GetComponent<Tappable>(), nullptr);
    EXPECT_EQ(f.scene().FindObjectsOfType<Shape>().size(), 2u);
  }
}

// Logs its start step; shows the objects it is given when it starts.
struct Starter : Component {
  Starter(std::vector<std::string>* out, std::string n) : log(out), name(std::move(n)) {}
  std::vector<std::string>* log;
  std::string name;
  std::vector<GameObject*> shows;
  void Start() override {
    log->push_back(name);
    for (GameObject* o : shows) o->SetActive(true);
  }
};

TEST(SkippedWork, StartStepsOfHiddenObjectsKeepTheirTurnWhenShown) {
  std::vector<std::string> log;
  Starter* shower = nullptr;
  SceneFixture f([&](Scene& s) {
    GameObject& before = s.CreateObject("before");
    before.AddComponent<Starter>(&log, "before");
    shower = &s.CreateObject("shower").AddComponent<Starter>(&log, "shower");
    shower->enabled = false;
    GameObject& after = s.CreateObject("after");
    after.AddComponent<Starter>(&log, "after");
    before.SetActive(false);
    after.SetActive(false);
    shower->shows = {&before, &after};
  });
  f.Step(3);  // the hidden ones are passed over, frame after frame
  EXPECT_TRUE(log.empty());
  shower->enabled = true;
  f.Step();
  // Shown by a start step: the one added later starts in the same stage, the earlier one was
  // passed already and starts in the next.
  EXPECT_EQ(log, (std::vector<std::string>{"shower", "after"}));
  f.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"shower", "after", "before"}));
  // Hidden before it ever started, then shown by a test between frames.
  GameObject& late = f.scene().CreateObject("late");
  late.AddComponent<Starter>(&log, "late");
  late.SetActive(false);
  f.Step(2);
  late.SetActive(true);
  f.Step();
  EXPECT_EQ(log.back(), "late");
}

// Takes its object's tag away as the object is removed.
struct Untagger : Component {
  void OnDestroy() override { gameObject().tag = "Gone"; }
};

TEST(SkippedWork, TagQueriesFollowTagsSetLateChangedAndRemoved) {
  SceneFixture f([](Scene& s) {
    for (int i = 0; i < 4; ++i) s.CreateObject("o" + std::to_string(i)).tag = "Enemy";
  });
  Scene& s = f.scene();
  const auto names = [&](std::string_view tag) {
    std::vector<std::string> out;
    for (GameObject* o : s.FindGameObjectsWithTag(tag)) out.push_back(o->name);
    return out;
  };
  // Retagged after younger objects: still in creation order.
  s.Find("o0")->tag = "Player";
  s.Find("o0")->tag = "Enemy";
  s.Find("o2")->tag = "Player";
  s.Find("o3")->AddComponent<Untagger>();
  EXPECT_EQ(names("Enemy"), (std::vector<std::string>{"o0", "o1", "o3"}));
  EXPECT_EQ(s.FindWithTag("Player")->name, "o2");
  EXPECT_EQ(names("Untagged"), std::vector<std::string>{});
  s.Destroy(*s.Find("o0"));
  s.Destroy(*s.Find("o3"));
  f.Step();
  EXPECT_EQ(names("Enemy"), std::vector<std::string>{"o1"});
  EXPECT_EQ(names("Gone"), std::vector<std::string>{});
  s.Find("o1")->SetActive(false);
  EXPECT_EQ(s.FindWithTag("Enemy"), nullptr);
  s.CreateObject("plain");
  EXPECT_EQ(names("Untagged"), std::vector<std::string>{"plain"});
}

}  // namespace
}  // namespace mf
