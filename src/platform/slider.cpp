#include "platform/slider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/game_object.hpp"
#include "platform/rect_transform.hpp"

namespace mf {

float Slider::Clean(float v) const {
  if (std::isnan(v)) return value_;  // a broken input leaves the value as it was
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  // Rounding may step past a bound that is not whole itself; the range wins.
  if (wholeNumbers) v = std::clamp(std::round(v), lo, hi);
  return v;
}

void Slider::SetValue(float v) {
  const float next = Clean(v);
  if (next == value_) return;
  value_ = next;
  // A copy: a listener may add listeners, or set the value again.
  auto listeners = onValueChanged_;
  for (auto& listener : listeners) {
    if (listener) listener(next);
  }
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clean(v);
}

float Slider::normalizedValue() const {
  const float span = maxValue - minValue;
  if (span == 0) return 0;
  return std::clamp((value_ - minValue) / span, 0.0f, 1.0f);
}

void Slider::SetFromPointer(Vector2 canvas) {
  const RectTransform* r = rect();
  if (!r) return;
  const float width = r->scaledSize().x;
  const float left = r->center().x - width * 0.5f;
  const float t = width > 0 ? std::clamp((canvas.x - left) / width, 0.0f, 1.0f) : 0.0f;
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::Awake() {
  SetValueWithoutNotify(value_);
}

bool Slider::isSwitch() const {
  return wholeNumbers && std::fabs(maxValue - minValue) == 1 && std::round(minValue) == minValue;
}

void Slider::OnPointerDown(Vector2 canvas) {
  if (!interactable) return;
  // A switch waits for the release: a tap on its "on" half must turn it off, not leave it on.
  switchPress_ = isSwitch();
  dragged_ = false;
  pressedAt_ = canvas;
  if (!switchPress_) SetFromPointer(canvas);
}

void Slider::OnPointerDrag(Vector2 canvas) {
  // Greyed, switched off or hidden during a drag: the rest of the drag does nothing.
  if (!interactable || !enabled || !gameObject().activeInHierarchy()) {
    switchPress_ = false;
    return;
  }
  if (switchPress_ && !dragged_ && Vector2::Distance(canvas, pressedAt_) <= kTapSlop) return;
  dragged_ = true;
  SetFromPointer(canvas);
}

void Slider::OnPointerUp(Vector2 /*canvas*/, bool inside) {
  const bool tapped = switchPress_ && !dragged_ && inside;
  switchPress_ = false;
  if (!tapped || !interactable || !enabled || !gameObject().activeInHierarchy()) return;
  SetValue(value_ == maxValue ? minValue : maxValue);
}

}  // namespace mf
