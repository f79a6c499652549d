#pragma once
// Collider2D: a 2D shape on an object, a circle or a box, with an offset from the object's
// position. Trigger shapes report overlaps ("enter" events); the game never needs collision
// response. The object's layer decides whether point queries see the shape; the shape's
// collision layer and mask decide which other shapes it can overlap at all.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace mf {

class Rigidbody2D;

class Collider2D : public Component {
 public:
  enum class Shape { Circle, Box };

  Collider2D() = default;
  ~Collider2D() override;

  Shape shape = Shape::Circle;
  float radius = 0.5f;  ///< circle radius, world units (scaled by the larger of x/y scale)
  Vector2 size{1, 1};   ///< box width and height, world units (scaled by x/y scale)
  Vector2 offset;       ///< centre relative to the object's position, in its local axes
  bool isTrigger = false;
  /// Collision layer, 0 to 31; what each number stands for is the content's choice. Default 0.
  std::uint8_t collisionLayer() const { return collisionLayer_; }
  /// The collision layers this shape meets, one bit each (bit n: layer n). Two shapes form a
  /// pair only when each one's mask holds the other's layer; a pair that is never formed
  /// costs nothing and gives no event. Default: every layer. A shape that meets none (0) is
  /// left out of the physics step altogether until it is given layers to meet.
  std::uint32_t collisionMask() const { return collisionMask_; }

  /// Puts the shape on `layer`, meeting the layers in `meets` (bits, as collisionMask). Both
  /// are set only here, so the physics world hears of a shape that starts meeting layers.
  void SetCollisionLayer(std::uint8_t layer, std::uint32_t meets);
  /// Whether this shape and `other` may form a pair at all (by layer and mask only).
  bool MeetsLayerOf(const Collider2D& other) const {
    return ((collisionMask_ >> other.collisionLayer_) & 1u) &&
           ((other.collisionMask_ >> collisionLayer_) & 1u);
  }

  /// The shape takes part in physics: enabled, on an active object, and its body (if any)
  /// is simulated.
  bool simulated() const;
  /// World centre of the shape.
  Vector2 worldCenter() const;
  /// Half extents of the world-space bounding box.
  Vector2 worldHalfExtents() const;
  bool OverlapPoint(Vector2 world) const;
  bool Overlaps(const Collider2D& other) const;
  /// The rigid body on the same object, or nullptr.
  Rigidbody2D* attachedRigidbody() const;

 protected:
  void OnAttached() override;

 private:
  friend class PhysicsWorld;
  // The one copy of the shape maths, shared with the physics world's cached step so both
  // always agree to the last bit. Inline: the step runs them for every candidate pair.
  static Vector2 HalfExtents(Shape shape, float radius, Vector2 size, Vector3 lossyScale) {
    const float sx = std::fabs(lossyScale.x), sy = std::fabs(lossyScale.y);
    if (shape == Shape::Circle) {
      const float r = radius * std::max(sx, sy);
      return {r, r};
    }
    return {size.x * sx * 0.5f, size.y * sy * 0.5f};
  }
  static bool CircleBox(Vector2 cc, float r, Vector2 bc, Vector2 bh) {
    const float dx = std::clamp(cc.x, bc.x - bh.x, bc.x + bh.x) - cc.x;
    const float dy = std::clamp(cc.y, bc.y - bh.y, bc.y + bh.y) - cc.y;
    return dx * dx + dy * dy <= r * r;
  }
  static bool ShapesOverlap(Shape shapeA, Vector2 a, Vector2 ha, Shape shapeB, Vector2 b,
                            Vector2 hb) {
    if (shapeA == Shape::Circle && shapeB == Shape::Circle) {
      const float r = ha.x + hb.x;
      return (a - b).sqrMagnitude() <= r * r;
    }
    if (shapeA == Shape::Box && shapeB == Shape::Box) {
      return std::fabs(a.x - b.x) <= ha.x + hb.x && std::fabs(a.y - b.y) <= ha.y + hb.y;
    }
    if (shapeA == Shape::Circle) return CircleBox(a, ha.x, b, hb);
    return CircleBox(b, hb.x, a, ha);
  }
  static bool ContainsPoint(Shape shape, Vector2 c, Vector2 h, Vector2 world) {
    if (shape == Shape::Circle) return (world - c).sqrMagnitude() <= h.x * h.x;
    return std::fabs(world.x - c.x) <= h.x && std::fabs(world.y - c.y) <= h.y;
  }

  std::uint8_t collisionLayer_ = 0;
  std::uint32_t collisionMask_ = 0xffffffffu;
  bool registered_ = false;
  // Set by the physics step: the object's activation when the step last saw the shape, so a
  // shape deactivated since (released to the pool and taken out again) starts its overlaps afresh.
  unsigned seenActivation_ = 0;
  int index_ = -1;        // place in the physics world's list
  int awakeIndex_ = -1;   // place in its list of shapes on shown objects, -1 when not there
  std::uint32_t id_ = 0;  // creation order among shapes; pair keys use it
  Rigidbody2D* body_ = nullptr;
};

/// Rigidbody2D: a velocity the physics stage applies each frame (world units per second of
/// game time). With `simulated` false the body neither moves nor overlaps anything.
class Rigidbody2D : public Component {
 public:
  Vector2 velocity;
  bool simulated = true;
  /// Keeps its place; velocity is ignored (for bodies the game moves by hand).
  bool isKinematic = false;

 public:
  ~Rigidbody2D() override;

 protected:
  void OnAttached() override;

 private:
  friend class PhysicsWorld;
  bool registered_ = false;
  int index_ = -1;  // place in the physics world's list
};

}  // namespace mf
