#pragma once
// Image: a picture on the canvas, filling the object's RectTransform, tinted by `color`. With
// a fill method, only `fillAmount` (0..1, clamped) of it shows: horizontal fills from the left,
// radial fills clockwise from the top.
#include <algorithm>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace mf {

class Sprite;

enum class FillMethod { None, Horizontal, Radial360 };

class Image : public Component {
 public:
  Image() = default;
  explicit Image(const Sprite* s) : sprite(s) {}
  /// The picture; none draws a plain rectangle in `color`.
  const Sprite* sprite = nullptr;
  Color color = Color::white();
  FillMethod fillMethod = FillMethod::None;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float f) { fillAmount_ = std::clamp(f, 0.0f, 1.0f); }
  /// Rounded corners radius in canvas pixels for plain rectangles.
  float cornerRadius = 0;

 private:
  float fillAmount_ = 1;
};

}  // namespace mf
