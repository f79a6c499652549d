#pragma once
// WebRenderer: draws what a scene holds into a DrawList for the browser's canvas. It walks the
// scene as the desktop SceneRenderer does and in the same order, back to front:
//  1. the world through the main camera: sprites and trails by sorting layer, order and
//     creation; world-space rects (bars over units) after the sprites of their rect's sorting
//     layer. A camera with a steady area, moved off its rest, draws the rest of the screen
//     from where it stands, then the steady area (cleared first) from its rest;
//  2. the canvas: roots in creation order, each object before its children;
//  3. open dialogs, the one opened last on top; 4. the toast; 5. the keyboard focus's ring
//     (two rectangles' outlines just outside the focused stop: dark, then bright yellow).
// The same looks as the desktop: a pressed button sinks 5 % and darkens, a button that cannot
// be used is grey, a slider's fill image shows up to its value (else a green fill), an
// interactable slider gets a knob, the prize wheel highlights its won piece and lays its hub
// and pointer art over itself. Art whose sprite has slices is cut in nine. The painter
// (web_painter.js) does the pixels: art, nine-slices, tints and text layout.
#include <vector>

#include "frontend/trail_history.hpp"
#include "platform/math.hpp"
#include "platform/world_draw_order.hpp"
#include "web/draw_list.hpp"

namespace mf {
class Scene;
class GameObject;
class Camera;
struct CameraView;
struct ScreenRect;
class Image;
class Text;
class Slider;
class PrizeWheel;
class SpriteRenderer;
class TrailRenderer;
}  // namespace mf

namespace mf::web {

class WebRenderer {
 public:
  /// Fills `list` with `scene` as it stands (the list is begun, not submitted).
  void Draw(Scene& scene, DrawList& list);

  static constexpr Color kBackground{0.09f, 0.10f, 0.14f, 1};

 private:
  struct Style {
    float scale = 1;
    Vector2 offset;
    float dim = 1;
    Vector2 Apply(Vector2 p) const { return p * scale + offset; }
  };
  struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    float scale = 1, textScale = 1, wrapWidth = 0, angle = 0;
  };
  enum class Skip { None, Inside, Outside };

  void DrawFocus(const Scene& scene);
  void DrawWorld(Scene& scene, const Camera& camera);
  void DrawWorldItems(const CameraView& view, double now, Skip skip, const ScreenRect& area);
  void DrawSprite(const SpriteRenderer& sprite, const CameraView& view, Skip skip,
                  const ScreenRect& area);
  void DrawTrail(TrailRenderer& trail, const CameraView& view, double now);

  void DrawCanvasTree(GameObject& object, Style style, bool topLevel, const CameraView* worldView);
  void DrawCanvasObject(GameObject& object, Style& childStyle, const Style& style,
                        const CameraView* worldView);
  bool BoxOf(GameObject& object, const Style& style, const CameraView* worldView, Box& out) const;
  void DrawImage(const Image& image, const Box& box, const Style& style, bool greyed,
                 float clipFill);
  void DrawText(const Text& text, const Box& box, const Style& style);
  DrawList::TextLook LookOf(const Text& text, const Box& box, float dim) const;
  void DrawSliderParts(const Slider& slider, const Box& box, const Style& style, bool hasFillChild);
  void DrawWheel(const PrizeWheel& wheel, const Box& box);
  void DrawWheelFace(const PrizeWheel& wheel, Vector2 center, float radius, float turnDeg);
  void DrawWheelHighlight(const PrizeWheel& wheel, Vector2 center, float radius);

  DrawList* list_ = nullptr;
  frontend::TrailHistory trails_;
  std::vector<WorldDrawable> world_;
  std::vector<GameObject*> dialogs_, toasts_;
  std::vector<Vector2> poly_;
};

}  // namespace mf::web
