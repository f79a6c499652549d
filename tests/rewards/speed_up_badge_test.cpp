// The HUD's speed-up badge: the scale and the whole real seconds left while a speed-up runs.
#include "rewards/speed_up_badge.hpp"

#include "battle/battle_test_support.hpp"
#include "platform/text.hpp"
#include "rewards/drop_reward_manager.hpp"

namespace mf::test {
namespace {

struct BadgeCase {
  float scale;
  double left;
  const char* caption;
};

TEST(SpeedUpBadge, CaptionsTheScaleAndTheSecondsLeftRoundedUp) {
  for (BadgeCase c : {BadgeCase{2, 10, "\u00D72 10s"}, BadgeCase{2, 6.5, "\u00D72 7s"},
                      BadgeCase{2, 0.2, "\u00D72 1s"}, BadgeCase{2, -0.01, "\u00D72 1s"},
                      BadgeCase{1.5f, 3, "\u00D71.5 3s"}}) {
    EXPECT_EQ(SpeedUpBadge::Caption(c.scale, c.left), c.caption);
  }
}

TEST(SpeedUpBadge, CountsDownASpeedUpInRealTimeAndHidesWhenItEnds) {
  Battle b;
  GameObject& badge = *b.hud().gameObject().GetComponent<SpeedUpBadge>()->badge;
  EXPECT_FALSE(badge.activeInHierarchy());
  DropRewardManager& drops = *DropRewardManager::Instance;
  drops.StartRoutine(drops.SpeedUp(2, 10));
  b.game.Step();
  ASSERT_TRUE(badge.activeInHierarchy());
  EXPECT_EQ(b.game.Get<Text>("SpeedUpText")->text, "\u00D72 10s");
  b.game.RunFor(3.5);  // real seconds: the game ran 7 s meanwhile
  EXPECT_EQ(b.game.Get<Text>("SpeedUpText")->text, "\u00D72 7s");
  // A second speed-up while the first runs changes nothing: the first one's end sets 1.
  drops.StartRoutine(drops.SpeedUp(2, 10));
  b.game.RunFor(6.45);
  EXPECT_EQ(b.game.Get<Text>("SpeedUpText")->text, "\u00D72 1s");
  b.game.RunFor(0.1);
  EXPECT_FALSE(badge.activeInHierarchy());
}

}  // namespace
}  // namespace mf::test
