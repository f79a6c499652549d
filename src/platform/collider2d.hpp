#pragma once
// Collider2D: a 2D shape on an object, a circle or a box, with an offset from the object's
// position. Trigger shapes report overlaps ("enter" events); the game never needs collision
// response. The object's layer decides whether point queries see the shape.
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
  float radius = 0.5f;            ///< circle radius, world units (scaled by the larger of x/y scale)
  Vector2 size{1, 1};             ///< box width and height, world units (scaled by x/y scale)
  Vector2 offset;                 ///< centre relative to the object's position, in its local axes
  bool isTrigger = false;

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
  bool registered_ = false;
  int index_ = -1;            // place in the physics world's list
  std::uint32_t id_ = 0;      // creation order among shapes; pair keys use it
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
};

}  // namespace mf
