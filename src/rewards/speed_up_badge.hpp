#pragma once
// SpeedUpBadge: the HUD's "×2 7s" while the game runs faster than normal. It watches the
// engine's time scale and nothing else, so the speed-ups (a drop's, the wheel's) need not know
// it: when the scale rises above 1 it notes the real time, and from then on shows the scale
// and the whole seconds left of a speed-up of `duration` real seconds (rounded up); once the
// scale is back to 1 it hides. Real time holds while the game is paused, and so does the count.
#include <string>

#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/ref.hpp"
#include "platform/text.hpp"

namespace mf {

class SpeedUpBadge : public Component {
 public:
  /// Shown while the scale is above 1 (not this component's own object: a hidden object runs
  /// no updates).
  Ref<GameObject> badge;
  Ref<Text> label;
  /// Real seconds a speed-up lasts (the drop's and the wheel's: 10).
  float duration = 10;

  void Update() override;

  /// "×2 7s": the scale (whole, or to one decimal) and the seconds left, at least 1 while the
  /// scale holds.
  static std::string Caption(float scale, double secondsLeft);

 private:
  bool running_ = false;
  double since_ = 0;  // real time at which the scale last rose above 1
};

}  // namespace mf
