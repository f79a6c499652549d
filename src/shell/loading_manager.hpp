#pragma once
// LoadingManager: the opening "Loading" scene's only logic: after 5 s of game time it loads
// "Menu" at once.
#include "platform/component.hpp"
#include "platform/routine.hpp"

namespace mf {

class LoadingManager : public Component {
 public:
  static constexpr float kWaitSeconds = 5;

  /// Before the first frame: starts LoadMenuAfterWait.
  void Start() override;
  Routine LoadMenuAfterWait();
};

}  // namespace mf
