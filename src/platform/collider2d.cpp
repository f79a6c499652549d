/*
 * Connects shapes and bodies to the scene's physics world and answers geometry questions about
 * shapes. OnAttached registers the component and the destructor unregisters it, with registered_
 * keeping the two paired, so one that was never attached does not reach for a scene. The overlap
 * tests work out centre and extents from the current transform on each call, then use the header's
 * shared shape maths.
 */
#include "platform/collider2d.hpp"

#include <algorithm>
#include <cmath>

#include "platform/assert.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"

namespace mf {

Collider2D::~Collider2D() {
  if (registered_) scene().physics().Unregister(*this);
}

void Collider2D::OnAttached() {
  scene().physics().Register(*this);
  registered_ = true;
}

bool Collider2D::simulated() const {
  if (!enabled || !gameObject().activeInHierarchy()) return false;
  return !body_ || (body_->simulated && body_->enabled);
}

void Collider2D::SetCollisionLayer(std::uint8_t layer, std::uint32_t meets) {
  MF_ASSERT(layer < 32, "a collision layer is a number from 0 to 31");
  collisionLayer_ = layer;
  collisionMask_ = meets;
  // Before attachment the values are only stored; there is no registration to update yet.
  if (registered_) scene().physics().LayersChanged(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  return body_;
}

Vector2 Collider2D::worldCenter() const {
  const Transform& t = transform();
  if (offset.x == 0 && offset.y == 0) return t.position().xy();
  return t.TransformPoint(Vector3(offset.x, offset.y, 0)).xy();
}

// A circle of radius 0.5 under scale (2, -3) gives (1.5, 1.5).
Vector2 Collider2D::worldHalfExtents() const {
  return HalfExtents(shape, radius, size, transform().lossyScale());
}

bool Collider2D::OverlapPoint(Vector2 world) const {
  return ContainsPoint(shape, worldCenter(), worldHalfExtents(), world);
}

bool Collider2D::Overlaps(const Collider2D& other) const {
  return ShapesOverlap(shape, worldCenter(), worldHalfExtents(), other.shape, other.worldCenter(),
                       other.worldHalfExtents());
}

Rigidbody2D::~Rigidbody2D() {
  if (registered_) scene().physics().Unregister(*this);
}

void Rigidbody2D::OnAttached() {
  scene().physics().Register(*this);
  registered_ = true;
}

}  // namespace mf
