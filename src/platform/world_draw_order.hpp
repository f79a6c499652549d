#pragma once
// What of a scene's world a front end draws, in the order it draws it, and the keyboard focus's
// outline as rings: one answer for every front end (the window and the browser), so the two
// can never stack the world or ring the focus differently.
//
// The world is every active sprite renderer with a sprite, every enabled trail and every
// world-space rect (whose subtree is drawn as a whole), ordered by sorting layer, then order
// in layer (a rect comes last in its layer), then creation. Canvas-space objects and the
// children of a world-space rect are not part of it.
#include <array>
#include <vector>

#include "platform/camera.hpp"
#include "platform/math.hpp"

namespace mf {

class GameObject;
class Scene;
class SpriteRenderer;
class TrailRenderer;

struct WorldDrawable {
  enum class Kind { Sprite, Trail, WorldRect };
  int layer;
  int order;
  unsigned long long serial;
  Kind kind;
  SpriteRenderer* sprite = nullptr;  // Kind::Sprite
  TrailRenderer* trail = nullptr;    // Kind::Trail
  GameObject* rect = nullptr;        // Kind::WorldRect: the rect's object
};

/// Fills `out` (cleared first) with the scene's world drawables in drawing order.
void CollectWorldDrawables(Scene& scene, std::vector<WorldDrawable>& out);

/// One band of the focus outline, in canvas pixels.
struct FocusBand {
  ScreenRect rect;
  Color color;
};
/// The focus outline around `stop` as eight bands, to be filled in order: a dark ring a few
/// pixels outside the stop, then a bright one over it, so it reads on any background.
std::array<FocusBand, 8> FocusRings(const ScreenRect& stop);

}  // namespace mf
