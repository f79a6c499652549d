#include "platform/collider2d.hpp"

#include <algorithm>
#include <cmath>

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

Rigidbody2D* Collider2D::attachedRigidbody() const { return body_; }

Vector2 Collider2D::worldCenter() const {
  const Transform& t = transform();
  if (offset.x == 0 && offset.y == 0) return t.position().xy();
  return t.TransformPoint(Vector3(offset.x, offset.y, 0)).xy();
}

Vector2 Collider2D::worldHalfExtents() const {
  Vector3 s = transform().lossyScale();
  float sx = std::fabs(s.x), sy = std::fabs(s.y);
  if (shape == Shape::Circle) {
    float r = radius * std::max(sx, sy);
    return {r, r};
  }
  return {size.x * sx * 0.5f, size.y * sy * 0.5f};
}

bool Collider2D::OverlapPoint(Vector2 world) const {
  Vector2 c = worldCenter(), h = worldHalfExtents();
  if (shape == Shape::Circle) return (world - c).sqrMagnitude() <= h.x * h.x;
  return std::fabs(world.x - c.x) <= h.x && std::fabs(world.y - c.y) <= h.y;
}

namespace {
bool CircleBox(Vector2 cc, float r, Vector2 bc, Vector2 bh) {
  float dx = std::clamp(cc.x, bc.x - bh.x, bc.x + bh.x) - cc.x;
  float dy = std::clamp(cc.y, bc.y - bh.y, bc.y + bh.y) - cc.y;
  return dx * dx + dy * dy <= r * r;
}
}  // namespace

bool Collider2D::Overlaps(const Collider2D& other) const {
  Vector2 a = worldCenter(), b = other.worldCenter();
  Vector2 ha = worldHalfExtents(), hb = other.worldHalfExtents();
  if (shape == Shape::Circle && other.shape == Shape::Circle) {
    float r = ha.x + hb.x;
    return (a - b).sqrMagnitude() <= r * r;
  }
  if (shape == Shape::Box && other.shape == Shape::Box) {
    return std::fabs(a.x - b.x) <= ha.x + hb.x && std::fabs(a.y - b.y) <= ha.y + hb.y;
  }
  if (shape == Shape::Circle) return CircleBox(a, ha.x, b, hb);
  return CircleBox(b, hb.x, a, ha);
}

Rigidbody2D::~Rigidbody2D() {
  if (registered_) scene().physics().Unregister(*this);
}

void Rigidbody2D::OnAttached() {
  scene().physics().Register(*this);
  registered_ = true;
}

}  // namespace mf
