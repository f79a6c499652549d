#pragma once
// Camera: the orthographic main camera. It looks down −z from its object's position; the view
// is 2 × orthographicSize world units high and aspect × that wide. Screen points are canvas
// pixels (720 × 1280, y down); world points are world units (y up).
//
// A part of the screen may hold still while the camera's object moves (a camera shake moves
// the object toward random points and back): the world seen in `steadyArea` is drawn from
// `restPosition`, and screen points there convert through that steady view, so a tap lands
// where the player sees the thing under it. The rest of the screen follows the object.
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace mf {

/// A rectangle of the canvas, pixels; (x, y) is its top-left corner.
struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  /// Left and top edges inside, right and bottom edges outside.
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

/// The world as seen from one eye point: a value, valid as long as it is kept.
struct CameraView {
  Vector3 eye;  ///< where the camera stands, world units
  float halfHeight = 8, halfWidth = 4.5f;
  Vector2 screenSize{720, 1280};

  /// World point under a screen point (z of the result: the eye's z + screen.z).
  Vector3 ScreenToWorld(Vector3 screen) const;
  /// Screen point of a world point (z: distance in front of the eye).
  Vector3 WorldToScreen(Vector3 world) const;
  /// Canvas pixels a world unit, across and up.
  float pixelsPerUnitX() const { return screenSize.x / (2 * halfWidth); }
  float pixelsPerUnitY() const { return screenSize.y / (2 * halfHeight); }
};

class Camera : public Component {
 public:
  /// Half the view's height, world units.
  float orthographicSize = 8;
  /// Width over height of the view (the canvas is 720 × 1280).
  float aspect = 720.0f / 1280.0f;
  /// Canvas size that screen points refer to.
  Vector2 screenSize{720, 1280};
  /// The part of the screen that holds still (see above); empty, the default: none.
  ScreenRect steadyArea;
  /// Where the camera stands at rest: the eye of the steady area.
  Vector3 restPosition{0, 0, -10};

  /// The view from where the camera's object stands.
  CameraView view() const;
  /// The view from restPosition.
  CameraView steadyView() const;
  /// True when the steady area shows the world from another eye than the rest of the screen
  /// (a steady area is set and the object is away from its rest).
  bool split() const;
  /// The view a screen point shows the world through: the steady one inside steadyArea.
  CameraView ViewAt(Vector2 screen) const;

  /// World point under a screen point, through the view that shows that point.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  /// Where a world point shows: in the steady area if it shows there, else where the moving
  /// view shows it.
  Vector3 WorldToScreenPoint(Vector3 world) const;
};

}  // namespace mf
