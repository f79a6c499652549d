#pragma once
// Slider: a horizontal control with a value between minValue and maxValue. Pressing or
// dragging on it moves the value to the pointer; each change runs the change actions with the
// new value. With wholeNumbers the value snaps to integers (a two-state switch is a slider of
// 0..1 with whole numbers). A slider that is not interactable is a display (a health or
// progress bar): it takes no presses, which go on to what lies under it.
//
// A switch (whole numbers, two values) flips when it is tapped anywhere on it: a press and a
// release that stay within kTapSlop pixels toggle it. A press that moves farther drags it, and
// the value then follows the pointer as on any slider.
#include <functional>
#include <vector>

#include "platform/image.hpp"
#include "platform/ref.hpp"
#include "platform/ui_control.hpp"

namespace mf {

class Slider : public UiControl {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  /// An image of the scene's (a child of the slider) that shows the value: drawn only up to
  /// it. None: the front end draws a plain fill of its own.
  Ref<Image> fillImage;

  float value() const { return value_; }
  /// Sets the value (clamped, snapped); runs the change actions when it changed.
  void SetValue(float v);
  /// Sets the value without running the change actions.
  void SetValueWithoutNotify(float v);
  /// 0..1 position of the value between min and max.
  float normalizedValue() const;

  void AddListener(std::function<void(float)> action) {
    onValueChanged_.push_back(std::move(action));
  }

  /// How far (canvas pixels) a press on a switch may move and still be a tap.
  static constexpr float kTapSlop = 12;
  /// Whole numbers with two values: a tap flips it.
  bool isSwitch() const;

  /// Only while interactable: a bar to look at lets presses through.
  bool takesPointer() const override { return interactable; }

  /// Brings a value left outside [minValue, maxValue] by the builder into the range (silently).
  void Awake() override;
  void OnPointerDown(Vector2 canvas) override;
  void OnPointerDrag(Vector2 canvas) override;
  void OnPointerUp(Vector2 canvas, bool inside) override;

 private:
  float Clean(float v) const;
  void SetFromPointer(Vector2 canvas);
  float value_ = 0;
  // A press on a switch: where it began, and whether it has become a drag.
  Vector2 pressedAt_;
  bool switchPress_ = false;
  bool dragged_ = false;
  std::vector<std::function<void(float)>> onValueChanged_;
};

}  // namespace mf
