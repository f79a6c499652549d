// The prize wheel: its pieces, the spin control, the result's log line and effects, the tick.
#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "platform/toast.hpp"
#include "rewards/demo.hpp"
#include "rewards/reward_test_support.hpp"

namespace mf {
namespace {

class PrizeWheelTest : public ::testing::Test {
 protected:
  explicit PrizeWheelTest(test::GameFixture::Options o = {}) : game(std::move(o)) { game.Step(); }
  Demo& demo() { return *game.Get<Demo>("WheelHandler"); }
  PrizeWheel& wheel() { return *demo().wheel; }
  void Open() {
    game.Tap("WheelButton");
    ASSERT_NE(game.Find("WheelDialog"), nullptr);
  }
  int ResultLines() {
    int n = 0;
    for (const auto& l : game.log().lines()) n += l.text.rfind(" <b>Index:</b> ", 0) == 0;
    return n;
  }
  test::GameFixture game;
};

TEST_F(PrizeWheelTest, PiecesCoverEveryLabelWithChancesAndIcons) {
  const std::set<std::string> labels = {"x1 Reward Box", "Upgrade Fire Rate", "Damage Upgrade",
                                        "x2 Reward Box", "Speed Up",          "x4 Reward Box"};
  std::set<std::string> seen;
  float total = 0;
  ASSERT_GE(wheel().pieces.size(), 6u);
  for (std::size_t i = 0; i < wheel().pieces.size(); ++i) {
    const WheelPiece& p = wheel().pieces[i];
    EXPECT_EQ(p.index, int(i));
    EXPECT_GT(p.chance, 0) << p.label;
    EXPECT_NE(p.icon, nullptr) << p.label;
    seen.insert(p.label);
    total += p.chance;
  }
  EXPECT_EQ(seen, labels);
  EXPECT_FLOAT_EQ(total, 100);
}

TEST_F(PrizeWheelTest, OpensFromItsButtonAndCloses) {
  EXPECT_EQ(game.Find("WheelDialog"), nullptr);
  Open();
  game.Tap("WheelCloseButton");
  EXPECT_EQ(game.Find("WheelDialog"), nullptr);
}

TEST_F(PrizeWheelTest, ASpinIsIgnoredWhileTheWheelTurnsAndTheNextFreeOneWaits) {
  demo().freeSpinWait = 30;  // three minutes in the game; the keep would fall meanwhile here
  Open();
  Text& caption = *demo().uiSpinButtonText;
  Text& button = *game.Get<Text>("WheelButtonLabel");
  EXPECT_EQ(caption.text, "Spin");
  EXPECT_EQ(button.text, "FREE SPIN");
  game.Tap("SpinButton");
  ASSERT_TRUE(wheel().isSpinning());
  EXPECT_EQ(caption.text, "Spinning");
  EXPECT_FALSE(demo().uiSpinButton->interactable);
  const int target = wheel().targetPiece();

  // A tap on the greyed control and a press from code both change nothing.
  game.Tap("SpinButton");
  demo().uiSpinButton->Press();
  demo().Spin();
  game.RunFor(wheel().spinSeconds + 0.5);
  EXPECT_FALSE(wheel().isSpinning());
  EXPECT_EQ(wheel().targetPiece(), target);
  EXPECT_EQ(ResultLines(), 1);

  // The free spin is taken: the control waits, greyed, and both captions count down.
  const double waited = wheel().spinSeconds + 0.5 + 4 * test::GameFixture::kFrame;
  EXPECT_NEAR(demo().readyIn(), demo().freeSpinWait - waited, 0.05);
  EXPECT_EQ(caption.text, "Next " + Demo::Clock(demo().readyIn()));
  EXPECT_EQ(button.text, "WHEEL " + Demo::Clock(demo().readyIn()));
  EXPECT_EQ(Demo::Clock(175.2), "2:56");
  EXPECT_FALSE(demo().uiSpinButton->interactable);
  demo().Spin();
  EXPECT_FALSE(wheel().isSpinning());

  // Meanwhile the wheel's button answers with the time instead of the wheel.
  game.Tap("WheelCloseButton");
  game.Tap("WheelButton");
  EXPECT_EQ(game.Find("WheelDialog"), nullptr);
  EXPECT_EQ(Toast::Of(game.scene()).message(),
            "Next free spin in " + Demo::Clock(demo().readyIn()));

  game.RunFor(demo().readyIn() - 0.1);
  EXPECT_FALSE(demo().spinReady());
  game.RunFor(0.15);
  EXPECT_TRUE(demo().spinReady());
  EXPECT_EQ(button.text, "FREE SPIN");
  Open();
  EXPECT_EQ(caption.text, "Spin");
  game.Tap("SpinButton");
  EXPECT_TRUE(wheel().isSpinning());
}

// The wait lives in the store: a restart of the scene and a new run carry on with it, and a run
// from a store that says nothing has a spin ready.
TEST(PrizeWheelWait, ARestartOrANewRunDoesNotGiveTheSpinBack) {
  test::TempDir dir;
  test::GameFixture::Options o;
  o.dataDir = dir.path();
  {
    test::GameFixture game(o);
    game.Step();
    EXPECT_TRUE(game.Get<Demo>("WheelHandler")->spinReady());
    game.Tap("WheelButton");
    game.Tap("SpinButton");
    game.RunFor(20);
    EXPECT_EQ(game.store().GetInt(Demo::kReadyInKey, -1), 160) << "written as it counts down";

    game.engine.scenes().LoadScene("Game");  // what the restart control does
    game.Step();
    EXPECT_NEAR(game.Get<Demo>("WheelHandler")->readyIn(), 160, 0.1);
    game.RunFor(30.5);
    game.engine.Shutdown();  // a normal quit saves the store
  }
  test::GameFixture again(o);
  again.Step();
  Demo& demo = *again.Get<Demo>("WheelHandler");
  EXPECT_NEAR(demo.readyIn(), 130, 1.0);
  EXPECT_FALSE(demo.spinReady());
  EXPECT_EQ(again.Get<Text>("WheelButtonLabel")->text, "WHEEL " + Demo::Clock(demo.readyIn()));
}

// Closing the dialog mid-spin must not hold the prize back until it is opened again.
TEST(PrizeWheelClosedMidSpin, ThePrizeComesInTheFrameTheWheelStopsOpenOrNot) {
  struct Run {
    int frames = -1;  // from the spin's press to the result, -1: none within 10 s
    int ticksWhileClosed = 0;
    bool waiting = false;  // the control greyed for the next free spin
    std::string line;
  };
  auto spin = [](bool close) {
    test::GameFixture game;  // the same seed each time: the same piece
    game.Step();
    game.Tap("WheelButton");
    game.Tap("SpinButton");
    if (close) game.Tap("WheelCloseButton");
    EXPECT_EQ(game.Find("WheelDialog") == nullptr, close);
    const int ticks = game.audio().OneShotCount("WheelTick");
    Run run;
    for (int frame = 1; frame <= 600 && run.frames < 0; ++frame) {
      game.Step();
      for (const auto& l : game.log().lines()) {
        if (l.text.rfind(" <b>Index:</b> ", 0) == 0) {
          run.frames = frame + (close ? 2 : 0);  // the close's tap took two frames
          run.line = l.text;
        }
      }
    }
    if (close) run.ticksWhileClosed = game.audio().OneShotCount("WheelTick") - ticks;
    Demo& demo = *game.Get<Demo>("WheelHandler");
    run.waiting =
        !demo.uiSpinButton->interactable && demo.uiSpinButtonText->text.rfind("Next ", 0) == 0;
    return run;
  };
  const Run open = spin(false);
  const Run closed = spin(true);
  ASSERT_GT(open.frames, 0);
  EXPECT_EQ(closed.frames, open.frames);
  EXPECT_EQ(closed.line, open.line);
  EXPECT_TRUE(closed.waiting);
  EXPECT_EQ(closed.ticksWhileClosed, 0) << "a hidden wheel turns without a sound";
}

// The wheel says what it gave: its title names the prize and the piece stays highlighted; the
// next visit starts afresh. A result nobody sees, and a speed-up, are told in a toast.
TEST_F(PrizeWheelTest, TheResultIsAnnouncedOnTheWheelWithItsPieceHighlighted) {
  demo().freeSpinWait = 0;
  Text& title = *demo().wheelTitle;
  Open();
  EXPECT_EQ(title.text, "PRIZE WHEEL");
  game.Tap("SpinButton");
  EXPECT_EQ(wheel().highlightedPiece, -1);
  game.RunFor(wheel().spinSeconds + 0.5);
  const WheelPiece& won = wheel().pieces[wheel().targetPiece()];
  EXPECT_EQ(title.text, "You won: " + won.label + "!");
  EXPECT_EQ(wheel().highlightedPiece, wheel().targetPiece());
  EXPECT_FALSE(Toast::Of(game.scene()).showing() && won.label != "Speed Up")
      << "a result on the open wheel needs no toast";

  game.Tap("SpinButton");
  EXPECT_EQ(wheel().highlightedPiece, -1) << "a new spin clears the last prize";
  game.Tap("WheelCloseButton");
  game.RunFor(wheel().spinSeconds + 0.5);
  const WheelPiece& unseen = wheel().pieces[wheel().targetPiece()];
  EXPECT_EQ(Toast::Of(game.scene()).message(), unseen.label == "Speed Up"
                                                   ? "Double speed for 10 s!"
                                                   : "You won: " + unseen.label + "!");
  Open();
  EXPECT_EQ(title.text, "PRIZE WHEEL");
  EXPECT_EQ(wheel().highlightedPiece, -1);

  demo().OnSpinEnd({4, "Speed Up", 2, 15, nullptr});
  EXPECT_EQ(title.text, "You won: Speed Up!");
  EXPECT_EQ(Toast::Of(game.scene()).message(), "Double speed for 10 s!");
}

TEST_F(PrizeWheelTest, TheResultLineListsThePiece) {
  demo().OnSpinEnd({3, "Jackpot", 5, 12.5f, nullptr});
  demo().OnSpinEnd({0, "Jackpot", 1, 10, nullptr});
  EXPECT_TRUE(game.log().Contains(Log::Level::Info,
                                  " <b>Index:</b> 3           <b>Label:</b> Jackpot\n"
                                  " <b>Amount:</b> 5      <b>Chance:</b> 12.5%"));
  EXPECT_TRUE(
      game.log().Contains(" <b>Index:</b> 0           <b>Label:</b> Jackpot\n"
                          " <b>Amount:</b> 1      <b>Chance:</b> 10%"));
}

TEST_F(PrizeWheelTest, TheTickPlaysAsPiecesPassOnlyWhileSoundEffectsAreOn) {
  demo().freeSpinWait = 0;  // two spins in a row
  Open();
  game.Tap("SpinButton");
  game.RunFor(wheel().spinSeconds + 0.5);
  const int ticks = game.audio().OneShotCount("WheelTick");
  EXPECT_GT(ticks, 6);  // several turns of six pieces

  game.store().SetInt("hasSFX", 0);
  game.Tap("SpinButton");
  game.RunFor(wheel().spinSeconds + 0.5);
  EXPECT_EQ(game.audio().OneShotCount("WheelTick"), ticks);
}

TEST_F(PrizeWheelTest, TurretLabelsReachEveryPlayerPresent) {
  test::ExtraTurrets extra(game.scene(), 20, 0.5f);
  demo().OnSpinEnd({2, "Damage Upgrade", 5, 15, nullptr});
  demo().OnSpinEnd({1, "Upgrade Fire Rate", 1, 15, nullptr});
  for (Player* p : {&extra.on(), &extra.off()}) {
    EXPECT_EQ(p->damage, 25);
    EXPECT_FLOAT_EQ(p->attackRate, 0.45f);
  }
  EXPECT_EQ(extra.hidden().damage, 20);
  demo().OnSpinEnd({9, "damage upgrade", 1, 1, nullptr});  // letter case matters
  EXPECT_EQ(extra.on().damage, 25);
}

TEST_F(PrizeWheelTest, SpeedUpSharesTheOneTimeScaleWithTheDrops) {
  demo().OnSpinEnd({4, "Speed Up", 1, 15, nullptr});
  EXPECT_FLOAT_EQ(game.engine.time.timeScale, 2);
  game.RunFor(9.9);
  EXPECT_FLOAT_EQ(game.engine.time.timeScale, 2);
  game.RunFor(0.2);
  EXPECT_FLOAT_EQ(game.engine.time.timeScale, 1);
}

class PrizeWheelOnABoardWithThreeFreeSlots : public PrizeWheelTest {
 protected:
  PrizeWheelOnABoardWithThreeFreeSlots()
      : PrizeWheelTest(test::BoardOf({0, -1, 0, 0, -1, 0, 0, 0, -1, 0})) {}
};

TEST_F(PrizeWheelOnABoardWithThreeFreeSlots, BoxLabelsPlaceTheirCountNotTheAmount) {
  demo().OnSpinEnd({3, "x2 Reward Box", 5, 20, nullptr});
  EXPECT_EQ(test::BoxSlots().size(), 2u);
  demo().OnSpinEnd({5, "x4 Reward Box", 4, 10, nullptr});
  EXPECT_EQ(test::BoxSlots(), (std::vector<int>{1, 4, 8}));
  EXPECT_EQ(test::LinesEqual(game.log(), "No empty slot available!"), 3);
  demo().OnSpinEnd({0, "x1 Reward Box", 1, 25, nullptr});
  EXPECT_EQ(test::LinesEqual(game.log(), "No empty slot available!"), 4);
}

}  // namespace
}  // namespace mf
