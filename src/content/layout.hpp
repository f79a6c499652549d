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

/// The toast: on the stone right of the use slot, above the grid, where it covers no text, bar
/// or control: not the coin and level strip above it, the use slot and its "FIRES" label on its
/// left, the grid's slots below, nor anything of the battlefield (the drop plane's flight, the
/// battle's buttons, the controls of a dialog over the battlefield). A long message wraps onto
/// up to three lines. Canvas pixels; the panel behind the text reaches at most 20 px past the
/// rect's sides.
inline constexpr Vector2 kToastAt{568, 766};
inline constexpr Vector2 kToastSize{244, 100};
inline constexpr float kToastFontSize = 24;

/// Canvas point over a world point (camera at rest).
constexpr Vector2 CanvasOf(Vector2 world) {
  return {360 + world.x * kPixelsPerUnit, 640 - world.y * kPixelsPerUnit};
}
/// World point under a canvas point (camera at rest).
constexpr Vector2 WorldOf(Vector2 canvas) {
  return {(canvas.x - 360) / kPixelsPerUnit, (640 - canvas.y) / kPixelsPerUnit};
}

}  // namespace mf::content
