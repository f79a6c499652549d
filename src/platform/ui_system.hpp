#pragma once
// UiSystem: the scene's screen-space controls (buttons, sliders, dialogs) and the routing of
// pointer gestures to them. The input stage offers every press to PointerDown first; a press
// that lands on an active control that takes presses (greyed buttons included; display-only
// bars not), or anywhere while a dialog is open (dialogs are modal), belongs to the UI.
//
// Dialogs take turns: one is shown at a time, the others wait in a queue (see Dialog in
// ui_control.hpp for the rules a scene's code relies on).
//
// Controls register themselves when they are added to an object of the scene. The keyboard's
// and gamepad's way through them is the FocusNavigator this system owns.
#include <vector>

#include "platform/focus_navigator.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"

namespace mf {

class Scene;
class GameObject;
class UiControl;
class Dialog;

class UiSystem {
 public:
  explicit UiSystem(Scene& scene) : scene_(&scene), focus_(scene, *this) {}

  /// The keyboard focus over these controls (and the world's tap targets).
  FocusNavigator& focus() { return focus_; }
  const FocusNavigator& focus() const { return focus_; }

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

  // --- dialogs taking turns ---
  /// The dialog whose turn it is, or nullptr when none is shown.
  Dialog* shownDialog() const;
  /// The dialogs waiting for their turn, the next first.
  std::vector<Dialog*> waitingDialogs() const;
  bool IsWaiting(const Dialog& dialog) const;
  /// Dialog::Show and Dialog::Hide.
  void ShowDialog(Dialog& dialog);
  void HideDialog(Dialog& dialog);
  /// Puts the turns right again after code has shown or hidden dialogs through their objects:
  /// of several shown, the one whose turn it was stays (an urgent newcomer takes its place, and
  /// it goes back to the head of the queue) and the others join the queue in creation order;
  /// with none shown, the first waiting one shows. The input stage calls it every frame; it
  /// does nothing when no object was shown or hidden since it last ran and the dialogs, the
  /// queue and whose turn it is have not changed otherwise (a settled state settles to itself).
  void SettleDialogs();

  void Register(UiControl& control);
  void Unregister(UiControl& control);
  const std::vector<UiControl*>& controls() const { return controls_; }

 private:
  Scene* scene_;
  std::vector<UiControl*> controls_;  // creation order
  std::vector<Dialog*> dialogs_;      // the dialogs among them, in the same order
  std::vector<Ref<Dialog>> waiting_;  // the queue, the next first
  Ref<Dialog> current_;               // whose turn it is, as of the last settle
  std::vector<Dialog*> settleShown_;  // SettleDialogs' scratch, kept so its capacity is reused
  // The last settle and the scene's count of shown and hidden objects as it began; false again
  // whenever the dialogs, the queue or the turn change outside a settle.
  bool settled_ = false;
  unsigned long long settledAt_ = 0;
  UiControl* pressed_ = nullptr;
  UiControl* hovered_ = nullptr;
  FocusNavigator focus_;
};

}  // namespace mf
