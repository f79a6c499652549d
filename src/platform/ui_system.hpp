#pragma once
// UiSystem: the scene's screen-space controls (buttons, sliders, dialogs) and the routing of
// pointer gestures to them. The input stage offers every press to PointerDown first; a press
// that lands on an active control that takes presses (greyed buttons included; display-only
// bars not), or anywhere while a dialog is open (dialogs are modal), belongs to the UI.
//
// Controls register themselves when they are added to an object of the scene.
#include <vector>

#include "platform/math.hpp"

namespace mf {

class Scene;
class GameObject;
class UiControl;

class UiSystem {
 public:
  explicit UiSystem(Scene& scene) : scene_(&scene) {}

  /// A press at `canvas`: true when the UI takes the gesture.
  bool PointerDown(Vector2 canvas);
  /// The pointer moved (hover; drags of the pressed control when `dragging`).
  void PointerMove(Vector2 canvas, bool dragging);
  /// The release of a UI gesture: a button pressed and released on itself fires.
  void PointerUp(Vector2 canvas);

  /// The topmost active control under `canvas` that takes presses (interactable ones only,
  /// unless asked), or nullptr. While a dialog is open only controls inside the topmost open
  /// dialog count.
  UiControl* ControlAt(Vector2 canvas, bool interactableOnly = true) const;
  /// True while some dialog is shown.
  bool AnyDialogOpen() const;

  void Register(UiControl& control);
  void Unregister(UiControl& control);
  const std::vector<UiControl*>& controls() const { return controls_; }

 private:
  Scene* scene_;
  std::vector<UiControl*> controls_;  // creation order
  UiControl* pressed_ = nullptr;
  UiControl* hovered_ = nullptr;
};

}  // namespace mf
