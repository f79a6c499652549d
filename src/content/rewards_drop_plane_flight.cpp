/*
 * Sends the plane across at intervals: one endless schedule routine launches flights, each its own
 * routine that moves the plane by elapsed time and ends early once the offer opens.
 */
#include "content/rewards_drop_plane_flight.hpp"

#include <algorithm>

#include "platform/engine.hpp"
#include "platform/ui_control.hpp"

namespace mf::content {

void DropPlaneFlight::Start() {
  if (plane) plane->SetActive(false);
  StartRoutine(Schedule());
}

bool DropPlaneFlight::OfferOpen() const {
  if (!offerDialog) return false;
  // An offer waiting for its turn behind another dialog counts: the tap has been answered.
  if (const Dialog* d = offerDialog->GetComponent<Dialog>()) return d->shownOrWaiting();
  return offerDialog->activeInHierarchy();
}

void DropPlaneFlight::Launch() {
  // A launch during a flight is dropped, not queued.
  if (!flying_) StartRoutine(Fly());
}

Routine DropPlaneFlight::Schedule() {
  co_await Seconds(firstDelay);
  for (;;) {
    Launch();
    // The longer wins: interval 5 with flightSeconds 8 waits 8.
    co_await Seconds(std::max(interval, flightSeconds));
  }
}

Routine DropPlaneFlight::Fly() {
  if (!plane) co_return;
  flying_ = true;
  const float y = engine().random.Range(minY, maxY);
  plane->transform().SetPosition({startX, y, 0});
  plane->SetActive(true);
  float t = 0;
  while (t < flightSeconds) {
    co_await NextFrame();
    // The plane may have gone during the wait.
    if (!plane) co_return;
    if (OfferOpen()) break;
    t += engine().time.deltaTime;
    // Clamped because the last frame can overshoot flightSeconds; x then stops at endX.
    const float x = startX + (endX - startX) * std::clamp(t / flightSeconds, 0.0f, 1.0f);
    plane->transform().SetPosition({x, y, 0});
  }
  plane->SetActive(false);
  flying_ = false;
}

}  // namespace mf::content
