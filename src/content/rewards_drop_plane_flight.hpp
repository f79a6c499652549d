#pragma once
// DropPlaneFlight: now and then sends the "DropPlane" across the battlefield, left to right at
// a random height, so the player has a moment to tap it for a reward drop. Between flights the
// plane is hidden; a tap only reaches it while it flies. Once its offer is on screen the plane
// is gone: one flight, one reward.
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"

namespace mf::content {

class DropPlaneFlight : public Component {
 public:
  Ref<GameObject> plane;
  /// The drop's offer dialog: the flight ends when it opens.
  Ref<GameObject> offerDialog;
  float firstDelay = 30;    ///< seconds of game time before the first flight
  float interval = 60;      ///< seconds of game time from one flight's start to the next
  float flightSeconds = 9;  ///< seconds of game time to cross
  float startX = -5.6f;     ///< just outside the view on the left (half-width 4.5)
  float endX = 5.6f;
  float minY = 5.0f, maxY = 7.0f;  ///< the height band, inside the battlefield (y 0..8)

  void Start() override;
  /// Sends the plane now unless it is already flying.
  void Launch();
  bool flying() const { return flying_; }

  Routine Schedule();
  Routine Fly();

 private:
  bool OfferOpen() const;
  bool flying_ = false;
};

}  // namespace mf::content
