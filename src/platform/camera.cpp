#include "platform/camera.hpp"

#include "platform/game_object.hpp"

namespace mf {

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Vector3 c = transform().position();
  float halfH = orthographicSize, halfW = orthographicSize * aspect;
  float nx = screen.x / screenSize.x * 2.0f - 1.0f;
  float ny = 1.0f - screen.y / screenSize.y * 2.0f;
  return {c.x + nx * halfW, c.y + ny * halfH, c.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 c = transform().position();
  float halfH = orthographicSize, halfW = orthographicSize * aspect;
  float nx = (world.x - c.x) / halfW, ny = (world.y - c.y) / halfH;
  return {(nx + 1.0f) * 0.5f * screenSize.x, (1.0f - ny) * 0.5f * screenSize.y, world.z - c.z};
}

}  // namespace mf
