// Reward drops: the plane that offers them, the draw, and each reward's claim.
#include <gtest/gtest.h>

#include <map>

#include "content/rewards_drop_plane_flight.hpp"
#include "platform/camera.hpp"
#include "platform/rect_transform.hpp"
#include "platform/toast.hpp"
#include "rewards/drop_reward_manager.hpp"
#include "rewards/reward_system.hpp"
#include "rewards/reward_test_support.hpp"
#include "support/game_fixture.hpp"

namespace mf {
namespace {

// Plays reward drops through the whole game: a flying plane is tapped, a dialog offers one reward,
// and claiming it changes turrets, game speed or the board. Tests of a single effect skip the
// plane and the draw by handing a named reward to the shared DropRewardManager. The odds of the
// draw are checked on a RewardSystem of its own, outside the game. These names are both the order
// expected of the game's list and the entries of that separate one.
const std::vector<std::string> kRewardNames = {"Upgrade Fire Rate", "Damage Upgrade", "Speed Up",
                                               "x4 Reward Box"};

class DropRewards : public ::testing::Test {
 protected:
  // Options are passed on so that a derived fixture can choose the board; the one frame run here
  // comes before any test body touches the manager.
  explicit DropRewards(test::GameFixture::Options o = {}) : game(std::move(o)) { game.Step(); }
  DropRewardManager& drops() { return *DropRewardManager::Instance; }
  // Find gives null for a hidden object, so a closed dialog reads as not shown although it still
  // exists.
  bool DialogShown() { return game.Find("DropRewardDialog") != nullptr; }
  // Sets the offer directly, so the effect depends on the name alone; the icon stays null. The
  // dialog has to be opened by hand because no draw took place, and the claim then goes through
  // the real button.
  void Claim(const std::string& name) {
    drops().randomReward = Reward{name, nullptr};
    drops().dropRewardDialog->SetActive(true);
    game.Tap("ClaimButton");
  }
  void LaunchPlane() {
    game.Get<content::DropPlaneFlight>("DropPlaneFlight")->Launch();
    game.Step(30);  // well inside the view
  }
  test::GameFixture game;
};

TEST_F(DropRewards, TheListHoldsTheFourRewardsWithIcons) {
  ASSERT_NE(drops().rewardSystem, nullptr);
  std::vector<std::string> names;
  for (const Reward& r : drops().rewardSystem->rewards) {
    names.push_back(r.rewardName);
    EXPECT_NE(r.rewardIcon, nullptr) << r.rewardName;
  }
  // Comparing whole vectors also fixes the order and rules out extra or repeated entries.
  EXPECT_EQ(names, kRewardNames);
  EXPECT_FALSE(DialogShown());
}

TEST_F(DropRewards, ATapOnThePlaneOffersOneRewardAndATapElsewhereDoesNot) {
  LaunchPlane();
  GameObject* plane = game.Find("DropPlane");
  ASSERT_NE(plane, nullptr);
  // Kept for the end of the test, where the same spot is tapped again after the plane has gone.
  const Vector2 at = plane->transform().position().xy();
  EXPECT_GT(at.y, 0);  // over the battlefield
  EXPECT_LT(at.y, 8);

  // Beside the plane, on the empty battlefield, and on a board slot (a shape of another name).
  for (Vector2 elsewhere : {at + Vector2{0, 1.5f}, Vector2{at.x, 1.0f},
                            game.Find("Slot0")->transform().position().xy()}) {
    game.TapAt(elsewhere);
    EXPECT_FALSE(DialogShown()) << elsewhere.x << "," << elsewhere.y;
  }

  game.Tap("DropPlane");
  ASSERT_TRUE(DialogShown());
  // Asserted rather than expected, because the lines below dereference the optional reward.
  ASSERT_TRUE(drops().randomReward);
  const std::string offered = drops().randomReward->rewardName;
  EXPECT_NE(std::find(kRewardNames.begin(), kRewardNames.end(), offered), kRewardNames.end());
  EXPECT_EQ(game.Get<Text>("DropRewardText")->text, offered);
  EXPECT_EQ(game.Get<Image>("DropRewardIcon")->sprite, drops().randomReward->rewardIcon);

  // One flight, one reward: once the offer shows, the plane is gone.
  EXPECT_EQ(game.Find("DropPlane"), nullptr);
  game.Tap("ClaimButton");
  game.TapAt(at);
  EXPECT_FALSE(DialogShown());
}

// The health bar at the top of the battlefield only shows the keep's health: the plane flying
// behind it is tapped through it.
TEST_F(DropRewards, ThePlaneIsTappedThroughTheHealthBar) {
  const RectTransform& bar = *game.Get<RectTransform>("HealthBar");
  const Camera& camera = *game.scene().mainCamera();
  auto& flight = *game.Get<content::DropPlaneFlight>("DropPlaneFlight");
  // Equal bounds leave the flight a single height, the world height of the bar's centre, so the
  // plane must pass behind the bar.
  flight.minY = flight.maxY =
      camera.ScreenToWorldPoint(Vector3(bar.center().x, bar.center().y, 0)).y;
  flight.Launch();
  GameObject* plane = game.Find("DropPlane");
  ASSERT_NE(plane, nullptr);
  while (plane->transform().position().x < -0.5f) game.Step();  // under the bar's middle
  const Vector3 at = plane->transform().position();
  const Vector2 press(camera.WorldToScreenPoint(at).x, bar.center().y);
  // Without this the press could miss the bar, and the test would pass without showing that the
  // bar lets taps through.
  ASSERT_TRUE(bar.Contains(press));
  game.engine.input.FeedPointerDown(press);
  // Press and release are fed in separate frames, as a real tap would arrive.
  game.Step();
  game.engine.input.FeedPointerUp(press);
  game.Step();
  EXPECT_TRUE(DialogShown());
}

TEST_F(DropRewards, ThePlaneFliesAcrossTheBattlefieldByItself) {
  EXPECT_EQ(game.Find("DropPlane"), nullptr);  // hidden until its first flight
  int seenFrames = 0, flights = 0;
  bool wasShown = false, movedRight = true;
  float lastX = 0;
  // 6000 frames are 100 s at 60 frames a second, long enough for two flights at the expected pace.
  for (int frame = 0; frame < 60 * 100; ++frame) {
    game.Step();
    GameObject* plane = game.Find("DropPlane");
    if (plane) {
      ++seenFrames;
      const Vector3 p = plane->transform().position();
      // Counts the change from hidden to shown, so a flight adds one however many frames it lasts.
      if (!wasShown) ++flights;
      // The wasShown guard skips the first frame of a flight: a new flight starts back at the
      // left, which is no move backwards.
      if (wasShown && p.x < lastX) movedRight = false;
      lastX = p.x;
      EXPECT_TRUE(p.y > 0 && p.y < 8);
    }
    wasShown = plane != nullptr;
  }
  EXPECT_EQ(flights, 2);                    // about once a minute
  // For two flights this asks for more than 600 visible frames in total, so it bounds their
  // average and not each one.
  EXPECT_GT(seenFrames, 60 * 5 * flights);  // on screen for several seconds each time
  EXPECT_TRUE(movedRight);
}

TEST(RewardSystemDraw, EachOfFourRewardsComesAboutAQuarterOfTheTime) {
  Engine engine(nullptr, 7);
  engine.log.echo = false;
  RewardSystem list(engine, "Test");
  for (const auto& n : kRewardNames) list.rewards.push_back({n, nullptr});
  std::map<std::string, int> counts;
  for (int i = 0; i < 4000; ++i) ++counts[list.GetRandomReward()->rewardName];
  // 4000 draws over four entries give 1000 each; the standard deviation is about 27, so a margin
  // of 120 leaves room for chance but not for a skewed draw.
  for (const auto& n : kRewardNames) EXPECT_NEAR(counts[n], 1000, 120) << n;

  list.rewards.push_back({"Speed Up", nullptr});  // listed twice: twice as likely
  counts.clear();
  for (int i = 0; i < 5000; ++i) ++counts[list.GetRandomReward()->rewardName];
  // Two of the five entries now carry this name: 5000 * 2 / 5 = 2000.
  EXPECT_NEAR(counts["Speed Up"], 2000, 150);
}

TEST_F(DropRewards, AnEmptyListLogsBothErrorsAndOpensNothing) {
  RewardSystem empty(game.engine, "Empty");
  drops().rewardSystem = &empty;
  // Called directly, since the plane plays no part in what an empty list does.
  drops().ShowRandomReward();
  EXPECT_TRUE(game.log().Contains(Log::Level::Error, "Rewards list is empty!"));
  EXPECT_TRUE(game.log().Contains(Log::Level::Error, "No valid rewards available."));
  EXPECT_FALSE(drops().randomReward);
  game.Step();
  EXPECT_FALSE(DialogShown());
}

TEST_F(DropRewards, DamageUpgradeAddsFiveToEveryPlayerPresentAtEachClaim) {
  test::ExtraTurrets extra(game.scene(), 20, 0.5f);
  std::vector<std::pair<Ref<Player>, int>> before;
  // Damage is noted per player before any claim, so the check covers the game's own turrets as
  // well as the extra ones, whatever they start with.
  for (Player* p : game.scene().FindObjectsOfType<Player>()) before.push_back({p, p->damage});
  ASSERT_GE(before.size(), 2u);
  Claim("Damage Upgrade");
  EXPECT_FALSE(DialogShown());
  Claim("Damage Upgrade");
  for (auto& [p, damage] : before) EXPECT_EQ(p->damage, damage + 10) << p->gameObject().name;
  // The turret on a hidden object does not count as present and keeps its starting 20.
  EXPECT_EQ(extra.hidden().damage, 20);
}

TEST_F(DropRewards, FireRateUpgradeShortensTheShotIntervalDownToAFloor) {
  struct Case {
    float before, after;
  };
  // A claim takes 0.05 s off: 0.6 becomes 0.55, while 0.08 would become 0.03 and is held at the
  // floor of 0.05. An interval already below the floor, 0.03, is left alone and not raised to it.
  const Case cases[] = {{0.6f, 0.55f}, {0.08f, 0.05f}, {0.05f, 0.05f}, {0.03f, 0.03f}};
  std::vector<Ref<Player>> turrets;
  for (const Case& c : cases) {
    Player& p = game.scene().CreateObject("RateTurret").AddComponent<Player>();
    p.isControllable = false;
    p.attackRate = c.before;
    turrets.push_back(&p);
  }
  test::ExtraTurrets extra(game.scene(), 20, 0.5f);
  Claim("Upgrade Fire Rate");
  for (std::size_t i = 0; i < turrets.size(); ++i) {
    EXPECT_FLOAT_EQ(turrets[i]->attackRate, cases[i].after) << cases[i].before;
  }
  EXPECT_FLOAT_EQ(extra.on().attackRate, 0.45f);
  // A turret whose object is active is upgraded even when it is switched off itself; only the one
  // on a hidden object is passed over.
  EXPECT_FLOAT_EQ(extra.off().attackRate, 0.45f);
  EXPECT_FLOAT_EQ(extra.hidden().attackRate, 0.5f);
}

TEST(DropRewardsOnTheBoard, TheActiveTurretFiresFasterAfterTheUpgrade) {
  // -1 marks an empty slot and 0 a level-0 turret; the last entry is the slot for use, so the only
  // turret on this board is the active one.
  test::GameFixture game(test::BoardOf({-1, -1, -1, -1, -1, -1, -1, -1, -1, 0}));
  game.Step();
  Slot* use = game.Get<Slot>("SlotForUse");
  ASSERT_TRUE(use && use->currentItem);
  Player* active = use->currentItem->visualRenderer->GetComponent<Player>();
  ASSERT_TRUE(active && active->enabled);
  const float before = active->attackRate;
  // Three claims take off 0.15, so a start above 0.2 keeps the result clear of the 0.05 floor,
  // which would otherwise hide a missing step.
  ASSERT_GT(before, 0.2f);
  for (int i = 0; i < 3; ++i) {
    DropRewardManager::Instance->randomReward = Reward{"Upgrade Fire Rate", nullptr};
    DropRewardManager::Instance->ClaimReward();
  }
  EXPECT_NEAR(active->attackRate, before - 0.15f, 1e-5f);
}

TEST_F(DropRewards, SpeedUpRunsDoubleForTenRealSecondsAndTheFirstToEndSetsOne) {
  Claim("Speed Up");
  EXPECT_FLOAT_EQ(game.engine.time.timeScale, 2);
  game.RunFor(6);
  Claim("Speed Up");  // a second one, 6 s later
  // 9.8 s after the first claim. Were the ten seconds counted in game time, double speed would
  // have used them up after about five.
  game.RunFor(3.8);
  EXPECT_FLOAT_EQ(game.engine.time.timeScale, 2);
  game.RunFor(0.4);  // 10 s after the first claim
  // The second speed-up still has almost 6 s to run, yet the end of the first sets the scale to 1
  // and not back to 2.
  EXPECT_FLOAT_EQ(game.engine.time.timeScale, 1);
  game.RunFor(7);  // the second ends and sets 1 again
  EXPECT_FLOAT_EQ(game.engine.time.timeScale, 1);
}

TEST_F(DropRewards, LeavingTheSceneDuringASpeedUpPutsTheGameBackToNormalSpeed) {
  Claim("Speed Up");
  ASSERT_FLOAT_EQ(game.engine.time.timeScale, 2);
  game.RunFor(2);
  ASSERT_EQ(game.engine.scenes().LoadScene("Game"), "");  // a restart
  game.Step();
  EXPECT_FLOAT_EQ(game.engine.time.timeScale, 1);
  // Runs past the moment the old speed-up would have ended, to show that nothing left of it
  // changes the speed later.
  game.RunFor(10);
  EXPECT_FLOAT_EQ(game.engine.time.timeScale, 1);

  // And from inside a frame, as the HUD's restart or the menu's play does it.
  DropRewardManager::Instance->StartRoutine(DropRewardManager::Instance->SpeedUp(2, 10));
  game.RunFor(1);
  ASSERT_EQ(game.engine.scenes().LoadScene("Menu"), "");
  // No frame is run after the load, so the speed must be reset by the scene change itself and not
  // by a later update.
  EXPECT_FLOAT_EQ(game.engine.time.timeScale, 1);
}

// What a claim did is told at once, since most rewards show nowhere else; a name without an
// effect tells nothing.
TEST_F(DropRewards, EachClaimIsToldInAToast) {
  const std::map<std::string, std::string> told = {
      {"Upgrade Fire Rate", "You got: Upgrade Fire Rate!"},
      {"Damage Upgrade", "You got: Damage Upgrade!"},
      {"Speed Up", "Double speed for 10 s!"},
      {"x4 Reward Box", "You got: x4 Reward Box!"},
      {"speed up", ""},
  };
  for (const auto& [name, message] : told) {
    // Clears the toast of the previous name; otherwise "speed up", which shows none, would still
    // read the message of the claim before it.
    Toast::Of(game.scene()).Hide();
    Claim(name);
    EXPECT_EQ(Toast::Of(game.scene()).message(), message) << name;
  }
}

// Names are matched letter for letter, so a change of case is enough to make a reward unknown; the
// dialog still closes.
TEST_F(DropRewards, AnUnknownNameClosesTheDialogWithoutEffect) {
  test::ExtraTurrets extra(game.scene(), 20, 0.5f);
  // The wheel's own box kinds are no drop.
  for (const char* name :
       {"speed up", "Damage upgrade", "", "x4 reward box", "x1 Reward Box", "x2 Reward Box"}) {
    Claim(name);
    EXPECT_FALSE(DialogShown()) << name;
  }
  game.Step();
  EXPECT_FLOAT_EQ(game.engine.time.timeScale, 1);
  EXPECT_EQ(extra.on().damage, 20);
  EXPECT_FLOAT_EQ(extra.on().attackRate, 0.5f);
  EXPECT_TRUE(test::BoxSlots().empty());
}

// The two -1 entries, at indices 2 and 7, are the free slots. The board goes through the base
// constructor because it has to exist before the first frame is run there.
class DropRewardsOnABoardWithTwoFreeSlots : public DropRewards {
 protected:
  DropRewardsOnABoardWithTwoFreeSlots()
      : DropRewards(test::BoardOf({0, 0, -1, 0, 0, 0, 0, -1, 0, 0})) {}
};

TEST_F(DropRewardsOnABoardWithTwoFreeSlots, FourBoxesPlaceTwoAndLogTwice) {
  Claim("x4 Reward Box");
  // The free slots are filled first; the two boxes left over each log one line, hence the count of
  // 2 below.
  EXPECT_EQ(test::BoxSlots(), (std::vector<int>{2, 7}));
  EXPECT_EQ(test::LinesEqual(game.log(), "No empty slot available!"), 2);
  EXPECT_TRUE(game.log().Contains(Log::Level::Info, "No empty slot available!"));
  // Boxes are stored as level-0 turrets.
  EXPECT_EQ(game.store().GetInt("Slot_2", -1), 0);
  // The default of -1 tells a slot that was never saved from one saved as level 0.
  EXPECT_EQ(game.store().GetInt("Slot_7", -1), 0);
}

}  // namespace
}  // namespace mf
