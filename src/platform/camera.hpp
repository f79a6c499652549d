#pragma once
// Camera: the orthographic main camera. It looks down −z from its object's position; the view
// is 2 × orthographicSize world units high and aspect × that wide. Screen points are canvas
// pixels (720 × 1280, y down); world points are world units (y up).
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace mf {

class Camera : public Component {
 public:
  /// Half the view's height, world units.
  float orthographicSize = 8;
  /// Width over height of the view (the canvas is 720 × 1280).
  float aspect = 720.0f / 1280.0f;
  /// Canvas size that screen points refer to.
  Vector2 screenSize{720, 1280};

  /// World point under a screen point (z of the result: the camera's z + screen.z).
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  /// Screen point of a world point (z: distance in front of the camera).
  Vector3 WorldToScreenPoint(Vector3 world) const;
};

}  // namespace mf
