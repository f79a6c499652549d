// The board's slots and bin: a tap finds them, and no shot of any side ever touches them (the
// physics step leaves them out, so a shot flying over the board costs nothing there).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board_helpers.hpp"
#include "content/collision_layers.hpp"
#include "platform/collider2d.hpp"
#include "platform/physics_world.hpp"

namespace mf::test {
namespace {

using content::CollisionLayer;

// A trigger that notes the name of every shape it meets.
class Probe : public Component {
 public:
  std::vector<std::string> met;
  void OnTriggerEnter2D(Collider2D& other) override { met.push_back(other.gameObject().name); }
};

TEST(BoardShapes, ATapFindsEachButNoShotOfAnySideMeetsThem) {
  GameFixture game;
  game.Step();
  const std::vector<std::string> shapes = {"Slot0", "Slot4", "SlotForUse", "Destroy"};
  for (const std::string& name : shapes) {
    const Vector3 at = game.Find(name)->transform().position();
    const Collider2D* found = game.scene().physics().OverlapPoint(at.xy());
    ASSERT_NE(found, nullptr) << name;
    EXPECT_EQ(found->gameObject().name, name) << "a tap on " << name << " reaches it";
  }
  for (CollisionLayer layer :
       {CollisionLayer::Default, CollisionLayer::Foe, CollisionLayer::Keep,
        CollisionLayer::PlayerShot, CollisionLayer::FoeShot, CollisionLayer::HittableFoeShot}) {
    for (const std::string& name : shapes) {
      GameObject& probe = game.scene().CreateObject("Probe");
      probe.transform().SetPosition(game.Find(name)->transform().position());
      content::PutOnLayer(probe.AddComponent<Collider2D>(), layer).isTrigger = true;
      Probe& heard = probe.AddComponent<Probe>();
      game.Step();
      for (const std::string& met : heard.met) {
        EXPECT_NE(met, name) << "a shape on layer " << static_cast<int>(layer) << " met " << name;
      }
      game.scene().Destroy(probe);
      game.Step();
    }
  }
}

}  // namespace
}  // namespace mf::test
