#pragma once
// FocusKeyHandler: a component that answers the keyboard (and gamepad) for focus stops of its
// own, before the focus navigator does what it does by default (move the focus, press the
// focused control, tap the focused world object).
//
// A handler registers itself with its scene's navigator when it is added to an object and
// leaves when it goes. While it says it is holding (a keyboard gesture under way, such as a
// carried piece), the arrow keys and Tab move the focus only among the stops it accepts, and
// no other handler is asked.
#include "platform/component.hpp"
#include "platform/input.hpp"

namespace mf {

class FocusKeyHandler : public Component {
 public:
  ~FocusKeyHandler() override;

  /// `key` (an arrow, Tab, Shift+Tab, Return, Space or Escape) was pressed while `focused` had
  /// the shown focus (nullptr: none). True when the handler used it: the navigator then does
  /// nothing else with it, and the game does not see it.
  virtual bool OnFocusKey(KeyCode key, GameObject* focused) = 0;
  /// The focus moved to `focused` (by an arrow or Tab).
  virtual void OnFocusMoved(GameObject& /*focused*/) {}
  /// A keyboard gesture is under way: the focus stays among AcceptsStop's stops.
  virtual bool holding() const { return false; }
  virtual bool AcceptsStop(const GameObject& /*stop*/) const { return true; }

 protected:
  void OnAttached() override;

 private:
  bool registered_ = false;
};

}  // namespace mf
