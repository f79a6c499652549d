// Floating damage numbers: where they appear, what they say and how long they stay.
#include "battle/battle_test_support.hpp"
#include "content/layout.hpp"
#include "platform/text.hpp"
#include "rewards/fade_message_manager.hpp"

namespace mf::test {
namespace {

// Drives FadeMessageManager through a running battle and counts the live message copies to learn
// when each one goes. Lifetimes are measured in scaled game time, so the waits stop just short of
// one second and then just past it.
TEST(FadeMessage, ShowsTheTextOverTheWorldPointForOneSecondOfGameTime) {
  Battle b;
  FadeMessageManager& m = *FadeMessageManager::Instance;
  m.ShowMessage("42", {1, 5, 0});
  auto messages = b.live("Prefabs/FadeMessage");
  ASSERT_EQ(messages.size(), 1u);
  GameObject& copy = *messages[0];
  EXPECT_EQ(copy.GetComponent<Text>()->text, "42");
  EXPECT_EQ(copy.transform().parent(), m.UICanvas.get());
  const Vector2 expected = content::CanvasOf({1, 5});
  EXPECT_NEAR(copy.transform().position().x, expected.x, 1e-3);
  EXPECT_NEAR(copy.transform().position().y, expected.y, 1e-3);

  // Staggered so that each message must keep its own clock: after 0.4 + 0.55 s the first is 0.95 s
  // old and the second 0.55 s; 0.1 s later only the first has passed one second.
  b.game.RunFor(0.4);
  m.ShowMessage("7", {0, 4, 0});
  b.game.RunFor(0.55);
  EXPECT_EQ(b.live("Prefabs/FadeMessage").size(), 2u);  // both on screen
  b.game.RunFor(0.1);
  ASSERT_EQ(b.live("Prefabs/FadeMessage").size(), 1u);
  EXPECT_EQ(b.live("Prefabs/FadeMessage")[0]->GetComponent<Text>()->text, "7");
  b.game.RunFor(0.4);
  EXPECT_TRUE(b.live("Prefabs/FadeMessage").empty());
}

TEST(FadeMessage, ASpeedUpShortensItsLife) {
  Battle b;
  b.engine().time.timeScale = 2;
  FadeMessageManager::Instance->ShowMessage("9", {0, 4, 0});
  // At double scale 0.45 s of running is 0.9 s of game time, and the next 0.1 s brings it to 1.1.
  b.game.RunFor(0.45);
  EXPECT_EQ(b.live("Prefabs/FadeMessage").size(), 1u);
  b.game.RunFor(0.1);
  EXPECT_TRUE(b.live("Prefabs/FadeMessage").empty());
}

}  // namespace
}  // namespace mf::test
