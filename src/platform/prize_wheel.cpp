#include "platform/prize_wheel.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine.hpp"
#include "platform/game_object.hpp"

namespace mf {

namespace {
// An angle in [0, 360).
float Wrap(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  return a >= 360.0f ? 0.0f : a;
}

float ChanceOf(const WheelPiece& p) {
  return p.chance > 0 ? p.chance : 0.0f;
}
}  // namespace

int PrizeWheel::PickByChance(const std::vector<WheelPiece>& pieces, float r) {
  // The running total is summed in the same order and precision as Spin's total, so a draw of
  // exactly the total falls past every bound and lands on the last piece that can win.
  float cumulative = 0;
  int last = -1;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const float chance = ChanceOf(pieces[i]);
    if (chance <= 0) continue;
    cumulative += chance;
    last = static_cast<int>(i);
    if (r < cumulative) return last;
  }
  return last;
}

void PrizeWheel::Spin() {
  if (spinning_ || pieces.empty()) return;
  float total = 0;
  for (const WheelPiece& p : pieces) total += ChanceOf(p);
  const int count = static_cast<int>(pieces.size());
  int pick;
  if (total > 0) {
    pick = PickByChance(pieces, engine().random.Range(0.0f, total));
  } else {
    // A content mistake, but the player has already paid for the spin: every piece is as likely.
    engine().log.Error("PrizeWheel: no piece has a chance above 0; drawing them evenly");
    pick = engine().random.Range(count);
  }

  sectorDegrees_ = 360.0f / static_cast<float>(count);
  target_ = pick;
  highlightedPiece = -1;
  // The sector centre of `pick` sits at (pick + 0.5) sectors clockwise from the top on the
  // wheel; turning the wheel clockwise by `goal` brings it under the pointer.
  const float goal = Wrap(360.0f - (static_cast<float>(pick) + 0.5f) * sectorDegrees_);
  startAngle_ = Wrap(angle_);
  endAngle_ =
      startAngle_ + static_cast<float>(std::max(0, extraTurns)) * 360.0f + Wrap(goal - startAngle_);
  angle_ = startAngle_;
  lastTickSector_ = static_cast<int>(std::floor(angle_ / sectorDegrees_));
  elapsed_ = 0;
  spinning_ = true;
}

void PrizeWheel::TickPassedBoundaries() {
  const int sector = static_cast<int>(std::floor(angle_ / sectorDegrees_));
  if (sector <= lastTickSector_) return;
  // A hidden wheel passes its pieces without a sound.
  if (!gameObject().activeInHierarchy()) {
    lastTickSector_ = sector;
    return;
  }
  auto tick = onTick;  // a copy: the callback may replace itself
  for (; lastTickSector_ < sector; ++lastTickSector_) {
    if (tick) tick();
  }
}

void PrizeWheel::Update() {
  Advance();
}

void PrizeWheel::Advance() {
  if (!spinning_) return;
  const Time& clock = engine().time;
  if (advancedFrame_ == clock.frameCount) return;
  advancedFrame_ = clock.frameCount;
  // Real time: the wheel turns at the same pace while the game is paused or sped up.
  elapsed_ += clock.unscaledDeltaTime;
  const double t = spinSeconds > 0 ? std::min(1.0, elapsed_ / spinSeconds) : 1.0;
  if (t < 1.0) {
    const double rest = 1.0 - t;
    const double eased = 1.0 - rest * rest * rest;  // ease-out cubic: fast first, then slowing
    angle_ = startAngle_ + static_cast<float>((endAngle_ - startAngle_) * eased);
    TickPassedBoundaries();
    return;
  }
  angle_ = endAngle_;
  TickPassedBoundaries();
  spinning_ = false;
  if (target_ < 0 || target_ >= static_cast<int>(pieces.size())) return;  // pieces were cut
  highlightedPiece = target_;
  // Copies: the callback may edit the pieces, replace itself or start the next spin.
  const WheelPiece piece = pieces[static_cast<std::size_t>(target_)];
  auto end = onSpinEnd;
  if (end) end(piece);
}

}  // namespace mf
