#pragma once
// UiControl: base of everything on the canvas that takes the pointer (buttons, sliders) or
// blocks it (dialogs). It needs a RectTransform on its object for its area. Labels and images
// are not controls: presses pass through them.
#include "platform/component.hpp"
#include "platform/math.hpp"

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

  RectTransform* rect() const;
  bool Contains(Vector2 canvas) const;

 protected:
  void OnAttached() override;

 private:
  friend class UiSystem;
  bool registered_ = false;
  bool pressed_ = false;
  bool hovered_ = false;
};

/// Dialog: marks an object as a modal dialog, open while the object is active.
class Dialog : public UiControl {
 public:
  bool isDialog() const override { return true; }
  bool takesPointer() const override { return false; }
  bool shown() const;
  void Show();
  void Hide();
};

}  // namespace mf
