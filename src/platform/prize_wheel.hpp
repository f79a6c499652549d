#pragma once
// PrizeWheel: the spinning prize wheel widget. Spin() draws a piece by the pieces' chances,
// turns the wheel for `spinSeconds` (real time) with a slowing motion so that it stops with
// the drawn piece under the pointer at the top, ticking as pieces pass, then calls the
// end-of-spin callback with the piece. A spin asked for while one runs is ignored.
//
// A wheel on a hidden object (a closed dialog) has no update, yet a spin must still end on
// time: whoever owns the callback calls Advance() every frame, and the spin goes on, silent,
// while the wheel is hidden.
#include <functional>
#include <string>
#include <vector>

#include "platform/component.hpp"

namespace mf {

class Sprite;
class AudioClip;

struct WheelPiece {
  int index = 0;
  std::string label;
  int amount = 0;
  float chance = 0;  ///< a percentage; the draw weighs pieces by it
  const Sprite* icon = nullptr;
};

class PrizeWheel : public Component {
 public:
  std::vector<WheelPiece> pieces;
  float spinSeconds = 4;
  int extraTurns = 4;  ///< whole turns before the wheel settles
  /// Called when the wheel stops, with the piece under the pointer.
  std::function<void(const WheelPiece&)> onSpinEnd;
  /// Called each time a piece boundary passes the pointer (the tick sound).
  std::function<void()> onTick;
  /// The piece drawn highlighted, the others dimmed: the one the last spin stopped on, from
  /// the frame it stops (before the callback) until the next spin begins; -1 for none. Whoever
  /// shows the wheel afresh may clear it.
  int highlightedPiece = -1;
  /// Art drawn over the wheel as its hub (at the centre) and its pointer (at the top, tip
  /// down), sized to the wheel; none: the scene shows its own, or there is none.
  const Sprite* hubArt = nullptr;
  const Sprite* pointerArt = nullptr;

  /// Starts a spin; ignored while spinning or without pieces. The piece is drawn at once with
  /// one draw of the engine's generator, so a fixed seed gives the same pieces. Pieces are equal
  /// sectors, piece 0 starting at the top and the others following clockwise.
  void Spin();
  bool isSpinning() const { return spinning_; }
  /// The wheel's angle in degrees (clockwise); the front end draws the pieces turned by it.
  /// At rest the piece under the top pointer is the one whose sector holds (360 - angle) mod 360.
  float angle() const { return angle_; }
  /// The piece the current (or last) spin stops on; -1 before the first spin.
  int targetPiece() const { return target_; }
  /// Index in `pieces` that chance picks, from a uniform draw r in [0, total chance): the first
  /// piece whose running total of chances exceeds r. Chances of 0 or below never win; r at (or
  /// past) the total gives the last piece with a chance above 0; -1 when no piece has one.
  static int PickByChance(const std::vector<WheelPiece>& pieces, float r);

  /// Turns the wheel by this frame's real time, at most once a frame however often it is
  /// called (the update calls it too), and calls onSpinEnd in the frame the spin is over.
  /// Ticks only while the wheel is shown.
  void Advance();
  void Update() override;

 private:
  bool spinning_ = false;
  double elapsed_ = 0;
  unsigned long long advancedFrame_ = 0;  // the last frame Advance counted
  void TickPassedBoundaries();

  float startAngle_ = 0, endAngle_ = 0, angle_ = 0;
  float sectorDegrees_ = 360;  // fixed at the spin's start
  int target_ = -1;
  int lastTickSector_ = 0;  // boundaries counted so far, as floor(angle / sector)
};

}  // namespace mf
