// The prize wheel: the draw by chance, the motion, where it stops and its callbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/prize_wheel.hpp"
#include "platform/scene.hpp"

namespace {

constexpr double kFrame = 1.0 / 60;

// The index equals the position in the list, so the index a callback reports can be compared
// directly with what PickByChance returns.
std::vector<mf::WheelPiece> Pieces(const std::vector<float>& chances) {
  std::vector<mf::WheelPiece> out;
  for (float c : chances) {
    mf::WheelPiece p;
    p.index = static_cast<int>(out.size());
    p.label = "piece " + std::to_string(p.index);
    p.amount = 10 * (p.index + 1);
    p.chance = c;
    out.push_back(p);
  }
  return out;
}

// The piece under the pointer at the top, worked out from the drawn angle alone: piece i covers
// [i, i + 1) sectors clockwise from the top on the wheel, and the wheel is turned clockwise.
int PieceUnderPointer(float angle, std::size_t count) {
  const float sector = 360.0f / static_cast<float>(count);
  // Turning the wheel clockwise by an angle brings the point that many degrees before the top
  // under the pointer. With six pieces and an angle of 90, that point is 270, and 270 / 60 = 4.5
  // gives piece 4. The outer fmod turns 360 back into 0 when the wheel stands at a whole turn.
  float onWheel = std::fmod(360.0f - std::fmod(angle, 360.0f), 360.0f);
  return static_cast<int>(std::floor(onWheel / sector)) % static_cast<int>(count);
}

TEST(PrizeWheelPick, CumulativeChancesDecideThePiece) {
  struct Case {
    std::vector<float> chances;
    float r;
    int piece;
  };
  // For 50, 0, 30, 20 the running sums are 50, 50, 80, 100. A draw equal to a sum goes to the next
  // piece that has a chance, so 50 skips piece 1 and gives 2. A draw at or past the total gives
  // the last piece with a positive chance, a negative chance counts as none, and -1 means nothing
  // can be drawn.
  const Case cases[] = {
      {{50, 0, 30, 20}, 0, 0},
      {{50, 0, 30, 20}, 49.99f, 0},
      {{50, 0, 30, 20}, 50, 2},
      {{50, 0, 30, 20}, 79.99f, 2},
      {{50, 0, 30, 20}, 80, 3},
      {{50, 0, 30, 20}, 100, 3},
      {{50, 0, 30, 20}, -1, 0},
      {{50, 50, 0}, 100, 1},
      {{-10, 10}, 0, 1},
      {{0.1f, 0.2f, 0.3f}, 0.1f + 0.2f + 0.3f, 2},
      {{}, 0, -1},
      {{0, 0}, 0, -1},
  };
  for (const Case& c : cases) {
    const std::vector<mf::WheelPiece> pieces = Pieces(c.chances);
    SCOPED_TRACE(testing::Message() << "pieces " << pieces.size() << " r " << c.r);
    EXPECT_EQ(mf::PrizeWheel::PickByChance(pieces, c.r), c.piece);
  }
}

class UiPrizeWheelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.log.echo = false;
    engine.scenes().Register("Assets/Scenes/T.scene", [this](mf::Scene& s) {
      wheel = &s.CreateObject("Wheel").AddComponent<mf::PrizeWheel>();
      wheel->onSpinEnd = [this](const mf::WheelPiece& p) { ends.push_back(p.index); };
      wheel->onTick = [this] { ++ticks; };
    });
    engine.scenes().LoadScene("T");
    engine.Tick(kFrame);
  }
  mf::Engine engine;
  mf::PrizeWheel* wheel = nullptr;
  std::vector<int> ends;
  int ticks = 0;
};

TEST_F(UiPrizeWheelTest, DrawsFollowTheChances) {
  wheel->pieces = Pieces({50, 30, 20});
  wheel->spinSeconds = 0;  // each spin ends in the next frame
  std::vector<int> counts(3, 0);
  const int spins = 2000;
  for (int i = 0; i < spins; ++i) {
    wheel->Spin();
    engine.Tick(kFrame);
    ASSERT_FALSE(wheel->isSpinning());
    // Checked before ends.back() is read, which needs a non-empty list.
    ASSERT_EQ(ends.size(), static_cast<std::size_t>(i + 1));
    ASSERT_EQ(PieceUnderPointer(wheel->angle(), 3), ends.back());
    ++counts[static_cast<std::size_t>(ends.back())];
  }
  // A margin of 0.03 over 2000 spins is 60 draws, so the first piece may come up 940 to 1060
  // times.
  EXPECT_NEAR(counts[0] / double(spins), 0.50, 0.03);
  EXPECT_NEAR(counts[1] / double(spins), 0.30, 0.03);
  EXPECT_NEAR(counts[2] / double(spins), 0.20, 0.03);
}

TEST_F(UiPrizeWheelTest, SpinSlowsDownAndStopsOnTheDrawnPieceAfterSpinSeconds) {
  wheel->pieces = Pieces({5, 25, 10, 30, 20, 10});
  wheel->spinSeconds = 4;
  wheel->extraTurns = 4;
  engine.time.timeScale = 2;  // a sped-up game does not hurry the wheel: it runs on real time

  for (int spin = 0; spin < 2; ++spin) {
    SCOPED_TRACE(spin);
    // A copy of the generator gives the same next numbers without advancing the engine's own, so
    // it has to be taken before Spin.
    mf::Random predict = engine.random;  // the draw Spin is about to make
    const int expected = mf::PrizeWheel::PickByChance(wheel->pieces, predict.Range(0.0f, 100.0f));
    const float start =
        std::fmod(wheel->angle(), 360.0f);  // the spin starts from the wrapped angle
    // The counter runs on across both spins, so each one is measured from its own start.
    const int ticksBefore = ticks;
    wheel->Spin();
    ASSERT_TRUE(wheel->isSpinning());
    EXPECT_EQ(wheel->targetPiece(), expected);

    // Entry i is the angle after i frames, with entry 0 taken before the first one.
    std::vector<float> angles{wheel->angle()};
    for (int frame = 1; frame <= 234; ++frame) {  // 3.9 s
      if (frame == 60) wheel->Spin();             // ignored: one is running
      engine.Tick(kFrame);
      angles.push_back(wheel->angle());
    }
    // On scaled time 7.8 s would have passed by now and the wheel would have stopped.
    EXPECT_TRUE(wheel->isSpinning());
    EXPECT_TRUE(ends.size() == static_cast<std::size_t>(spin)) << "ended early";
    for (int frame = 0; frame < 12; ++frame) engine.Tick(kFrame);  // past 4 s
    EXPECT_FALSE(wheel->isSpinning());
    ASSERT_EQ(ends.size(), static_cast<std::size_t>(spin + 1)) << "the end callback runs once";
    EXPECT_EQ(ends.back(), expected);
    EXPECT_EQ(PieceUnderPointer(wheel->angle(), 6), expected);
    // Each generator has made one draw since the copy, so their next numbers agree only if the
    // second Spin took none.
    EXPECT_EQ(engine.random.Range(1000), predict.Range(1000)) << "the ignored spin drew nothing";

    for (std::size_t i = 1; i < angles.size(); ++i) ASSERT_GE(angles[i], angles[i - 1]);
    const float firstHalfSecond = angles[30] - angles[0];
    // Entry 210 is the angle at 3.5 s, half a second before the stop.
    const float lastHalfSecond = wheel->angle() - angles[210];
    EXPECT_GT(firstHalfSecond, 10 * lastHalfSecond) << "the wheel slows down to its stop";
    EXPECT_GE(wheel->angle() - start, 4 * 360.0f) << "at least the extra whole turns";
    EXPECT_LT(wheel->angle() - start, 5 * 360.0f);
    // One tick per piece boundary that passed the pointer.
    const float sector = 60;
    // The start is wrapped but the final angle is not, so whole turns count too: from 30 to 1500
    // the floors are 0 and 25, which makes 25 ticks.
    EXPECT_EQ(ticks - ticksBefore, static_cast<int>(std::floor(wheel->angle() / sector)) -
                                       static_cast<int>(std::floor(start / sector)));
  }
}

TEST_F(UiPrizeWheelTest, SpinWithoutPiecesDoesNothing) {
  mf::Random untouched = engine.random;
  wheel->Spin();
  EXPECT_FALSE(wheel->isSpinning());
  engine.Tick(kFrame);
  EXPECT_TRUE(ends.empty());
  // Equal next numbers show that the spin without pieces used up no draw.
  EXPECT_EQ(engine.random.Range(1000), untouched.Range(1000));
}

}  // namespace
