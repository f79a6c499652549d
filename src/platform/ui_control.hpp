#pragma once
// UiControl: base of everything on the canvas that takes the pointer (buttons, sliders) or
// blocks it (dialogs). It needs a RectTransform on its object for its area. Labels and images
// are not controls: presses pass through them.
#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"

namespace mf {

class RectTransform;

class UiControl : public Component {
 public:
  ~UiControl() override;

  /// A control that is not interactable ignores presses (and is drawn greyed).
  bool interactable = true;

  /// Dialogs are modal: while one is shown, presses go only to the controls inside it.
  virtual bool isDialog() const { return false; }
  /// Takes the presses that land on it. A control a player uses keeps them even while greyed
  /// (they fire nothing, and do not fall through to the board behind). False for dialogs (they
  /// only block, by being modal) and for controls that are only a display (a slider that is not
  /// interactable: the health, XP and loading bars), whose presses go on to what lies under
  /// them, as they do through labels and images.
  virtual bool takesPointer() const { return true; }

  virtual void OnPointerDown(Vector2 /*canvas*/) {}
  virtual void OnPointerDrag(Vector2 /*canvas*/) {}
  /// Release of a gesture that began on this control; `inside` when it ended over it.
  virtual void OnPointerUp(Vector2 /*canvas*/, bool /*inside*/) {}
  virtual void OnPointerEnter() {}
  virtual void OnPointerExit() {}

  /// True while the pointer is pressed on this control (the front end draws it pressed).
  bool pressed() const { return pressed_; }
  bool hovered() const { return hovered_; }

  /// The least width and height of a control's hit area, in canvas pixels: a finger's 44 CSS
  /// pixels on a 360-wide phone (two canvas pixels a CSS pixel). A control drawn smaller
  /// answers that far around its middle too.
  static constexpr float kMinHitSize = 88;
  /// How far left of the control as drawn its hit area reaches, in canvas pixels (0: no
  /// further than the padding): a switch's row, its label included, answers for the switch.
  float hitReachLeft = 0;

  RectTransform* rect() const;
  /// Within the control as drawn.
  bool Contains(Vector2 canvas) const;
  /// Within its hit area: as drawn, padded to kMinHitSize where it is smaller.
  bool HitAreaContains(Vector2 canvas) const;
  /// How far `canvas` lies outside the control as drawn (0 inside), in canvas pixels.
  float DistanceTo(Vector2 canvas) const;

 protected:
  void OnAttached() override;

 private:
  friend class UiSystem;
  bool registered_ = false;
  bool pressed_ = false;
  bool hovered_ = false;
};

/// Dialog: marks an object as a modal dialog, open while the object is active.
///
/// Dialogs take turns: one is shown at a time. Show() while another is shown puts this one in
/// the scene's queue (UiSystem), and it shows when the ones before it have been hidden; an
/// urgent dialog shows at once instead, and the one it covers goes back to the head of the
/// queue. A dialog that code shows or hides through its object (SetActive) takes its turn too:
/// the queue is settled at every Show() and Hide(), after each UI release and at the start of
/// every frame's input stage, before anything is drawn or pressed.
class Dialog : public UiControl {
 public:
  /// Shows at once even over another dialog (the screens that end a game, a loading panel):
  /// such a screen must not wait behind a dialog that nobody may ever close.
  bool urgent = false;
  /// What Escape (a gamepad's B) presses while this dialog is shown: its close control. None:
  /// Escape does nothing here.
  Ref<UiControl> cancelControl;
  /// Where the keyboard focus starts when the dialog shows; none: the cancel control, else the
  /// control nearest the middle of the canvas.
  Ref<UiControl> defaultControl;

  bool isDialog() const override { return true; }
  bool takesPointer() const override { return false; }
  /// Shown now (its object is active).
  bool shown() const;
  /// Waiting in the queue for its turn.
  bool waiting() const;
  /// Shown, or waiting to be: what a caller that asked for it to show should go by.
  bool shownOrWaiting() const { return shown() || waiting(); }
  /// Shows it now, or queues it (see above). A shown or waiting dialog keeps its place.
  void Show();
  /// Hides it, or takes it out of the queue; the next waiting dialog shows at once.
  void Hide();
};

}  // namespace mf
