#pragma once
// Where things stand in the "Game" scene. The camera is orthographic, half-height 8, at
// (0, 0, −10), looking at a 9 × 16 world-unit view; the canvas is 720 × 1280 pixels over the
// same view (80 pixels a world unit, canvas (360, 640) = world (0, 0)).
// The battlefield fills the top half (world y 0 … 8), the board the bottom half (y −8 … 0).
#include "platform/math.hpp"

namespace mf::content {

inline constexpr float kCameraHalfHeight = 8;
inline constexpr float kCameraAspect = 720.0f / 1280.0f;
inline constexpr Vector3 kCameraPosition{0, 0, -10};
inline constexpr float kPixelsPerUnit = 80;

inline constexpr float kBattlefieldBottom = 0;  // world y
inline constexpr float kBattlefieldTop = 8;
inline constexpr float kBoardTop = 0;
inline constexpr float kBoardBottom = -8;

/// Canvas point over a world point (camera at rest).
constexpr Vector2 CanvasOf(Vector2 world) {
  return {360 + world.x * kPixelsPerUnit, 640 - world.y * kPixelsPerUnit};
}
/// World point under a canvas point (camera at rest).
constexpr Vector2 WorldOf(Vector2 canvas) {
  return {(canvas.x - 360) / kPixelsPerUnit, (640 - canvas.y) / kPixelsPerUnit};
}

}  // namespace mf::content
