#pragma once
// Where things stand in the "Game" scene. The camera is orthographic, half-height 8, at
// (0, 0, −10), looking at a 9 × 16 world-unit view; the canvas is 720 × 1280 pixels over the
// same view (80 pixels a world unit, canvas (360, 640) = world (0, 0)).
// The battlefield fills the top half (world y 0 … 8), the board the bottom half (y −8 … 0).
#include "platform/camera.hpp"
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

/// The board's half of the screen holds still while the battle shakes the camera: canvas pixels.
inline constexpr ScreenRect kSteadyBoardArea{0, 640, 720, 640};

/// The toast: on the strip between the battlefield and the board, where it covers no control:
/// not the board's slots or Buy below, not the drop plane's flight or the battle's buttons above,
/// nor the controls of a dialog over the battlefield. It stands right of the coin count (which
/// stays readable in the common case) and left of the sound button. Canvas pixels; the panel
/// behind the text reaches at most 20 px past the rect's sides.
inline constexpr Vector2 kToastAt{392, 668};
inline constexpr Vector2 kToastSize{480, 56};
inline constexpr float kToastFontSize = 26;

/// Canvas point over a world point (camera at rest).
constexpr Vector2 CanvasOf(Vector2 world) {
  return {360 + world.x * kPixelsPerUnit, 640 - world.y * kPixelsPerUnit};
}
/// World point under a canvas point (camera at rest).
constexpr Vector2 WorldOf(Vector2 canvas) {
  return {(canvas.x - 360) / kPixelsPerUnit, (640 - canvas.y) / kPixelsPerUnit};
}

}  // namespace mf::content
