// Mistakes in using the engine stop the program with a message instead of passing silently,
// and what a component overrides is read from its type, not from what its hooks do.
#include <gtest/gtest.h>

#include <vector>

#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "support/scene_fixture.hpp"

namespace mf {
namespace {

using test::SceneFixture;

// Overrides that also call the base's (once a hidden "no update" mark).
struct CallsBase : Component {
  int updates = 0;
  int hits = 0;
  void Update() override {
    Component::Update();
    ++updates;
  }
  void OnTriggerEnter2D(Collider2D& other) override {
    Component::OnTriggerEnter2D(other);
    ++hits;
  }
};
// Its hooks come from the class it derives from.
struct Derived : CallsBase {};

TEST(EngineMisuse, HooksRunWhenAnyClassOfTheComponentOverridesThem) {
  SceneFixture f([](Scene& s) {
    GameObject& trigger = s.CreateObject("trigger");
    trigger.AddComponent<Collider2D>().isTrigger = true;
    trigger.AddComponent<CallsBase>();
    trigger.AddComponent<Derived>();
    s.CreateObject("wall").AddComponent<Collider2D>();
  });
  GameObject& trigger = *f.scene().Find("trigger");
  GameObject& wall = *f.scene().Find("wall");
  f.Step(3);
  wall.transform().SetPosition({5, 0, 0});
  f.Step();
  wall.transform().SetPosition({0, 0, 0});
  f.Step();
  std::vector<CallsBase*> both;
  trigger.GetComponentsInChildren(both);
  ASSERT_EQ(both.size(), 2u);
  for (CallsBase* c : both) {
    EXPECT_EQ(c->updates, 5);
    EXPECT_EQ(c->hits, 2);
  }
}

using EngineMisuseDeathTest = ::testing::Test;

TEST_F(EngineMisuseDeathTest, ADeadRefDereferencedStops) {
  EXPECT_DEATH(
      {
        SceneFixture f([](Scene& s) { s.CreateObject("gone"); });
        Ref<GameObject> gone(f.scene().Find("gone"));
        f.scene().Destroy(*gone);
        f.Step();
        (void)gone->name;
      },
      "dereferenced a Ref whose object was removed");
}

TEST_F(EngineMisuseDeathTest, AShapeTooBigForThePhysicsStops) {
  EXPECT_DEATH(
      {
        SceneFixture f([](Scene& s) {
          auto& box = s.CreateObject("huge").AddComponent<Collider2D>();
          box.shape = Collider2D::Shape::Box;
          box.size = {40, 40};  // 80 x 80 cells
          box.isTrigger = true;
        });
        f.Step();
      },
      "covers more cells than the hash holds");
}

}  // namespace
}  // namespace mf
