#pragma once
// Button: a control that runs its press actions when the pointer is pressed and released on
// it. A button that is not interactable ignores presses. Actions run in the order added, in
// the input stage of the frame of the release. Actions that reach components should hold
// them by Ref: a control may outlive what it calls.
#include <functional>
#include <vector>

#include "platform/ui_control.hpp"

namespace mf {

class Button : public UiControl {
 public:
  using Action = std::function<void()>;
  /// Adds a press action.
  void AddListener(Action action) { onClick_.push_back(std::move(action)); }
  void RemoveAllListeners() { onClick_.clear(); }
  /// Runs the press actions as a release on the button would.
  void Press();
  std::size_t listenerCount() const { return onClick_.size(); }

  /// Pointer enter and leave actions (hover effects).
  std::vector<Action> onPointerEnter, onPointerExit;

  void OnPointerUp(Vector2 canvas, bool inside) override;
  void OnPointerEnter() override;
  void OnPointerExit() override;

 private:
  std::vector<Action> onClick_;
};

}  // namespace mf
