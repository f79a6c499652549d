/*
 * Converts between canvas pixels and world units. Camera picks one of two views, from its object
 * or from the rest position, and CameraView does the arithmetic. Both share size and aspect, so
 * only the eye differs.
 */
#include "platform/camera.hpp"

#include "platform/game_object.hpp"

namespace mf {

Vector3 CameraView::ScreenToWorld(Vector3 screen) const {
  const float nx = screen.x / screenSize.x * 2.0f - 1.0f;
  // Canvas y runs down and world y up, hence the flip: y 320 of 1280 gives 0.5, half of halfHeight
  // above the eye.
  const float ny = 1.0f - screen.y / screenSize.y * 2.0f;
  return {eye.x + nx * halfWidth, eye.y + ny * halfHeight, eye.z + screen.z};
}

Vector3 CameraView::WorldToScreen(Vector3 world) const {
  const float nx = (world.x - eye.x) / halfWidth, ny = (world.y - eye.y) / halfHeight;
  return {(nx + 1.0f) * 0.5f * screenSize.x, (1.0f - ny) * 0.5f * screenSize.y, world.z - eye.z};
}

CameraView Camera::view() const {
  return {transform().position(), orthographicSize, orthographicSize * aspect, screenSize};
}

CameraView Camera::steadyView() const {
  return {restPosition, orthographicSize, orthographicSize * aspect, screenSize};
}

bool Camera::split() const {
  if (steadyArea.empty()) return false;
  const Vector3 p = transform().position();
  return p.x != restPosition.x || p.y != restPosition.y;
}

CameraView Camera::ViewAt(Vector2 screen) const {
  return split() && steadyArea.Contains(screen) ? steadyView() : view();
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewAt(screen.xy()).ScreenToWorld(screen);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  if (split()) {
    const Vector3 still = steadyView().WorldToScreen(world);
    // Tested where the steady view puts the point; a miss goes through the moving view, even if
    // that lands inside the area.
    if (steadyArea.Contains(still.xy())) return still;
  }
  return view().WorldToScreen(world);
}

}  // namespace mf
