#include "platform/physics_world.hpp"

#include <algorithm>
#include <cmath>

#include "platform/collider2d.hpp"
#include "platform/game_object.hpp"

namespace mf {

namespace {
std::uint64_t CellKey(int cx, int cy) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) |
         static_cast<std::uint32_t>(cy);
}
std::uint64_t PairKey(std::uint32_t first, std::uint32_t second) {
  return (static_cast<std::uint64_t>(first) << 32) | second;
}
// Spreads neighbouring cells over the buckets; distinct cells that share a bucket are told
// apart by their full key.
std::uint32_t CellHash(int cx, int cy) {
  std::uint32_t h = static_cast<std::uint32_t>(cx) * 0x9E3779B1u ^
                    static_cast<std::uint32_t>(cy) * 0x85EBCA77u;
  return h ^ (h >> 15);
}
// World centre and scale of a shape. Roots (every pooled shot and enemy) skip the
// out-of-line walk up the parent chain; the values are the ones Collider2D works out.
Vector2 CenterOf(const Collider2D& c, const Transform& t) {
  if (!t.parent() && c.offset.x == 0 && c.offset.y == 0) return t.localPosition.xy();
  return c.worldCenter();
}
Vector3 ScaleOf(const Transform& t) { return t.parent() ? t.lossyScale() : t.localScale; }
// The shape still takes part in this step: simulated, and not handed back (and perhaps taken
// out again) since the step saw it.
bool Live(const Collider2D& c, unsigned seenActivation) {
  return c.simulated() && c.gameObject().activation() == seenActivation;
}
}  // namespace

void PhysicsWorld::Register(Collider2D& c) {
  c.index_ = static_cast<int>(colliders_.size());
  colliders_.push_back(&c);
  c.id_ = static_cast<std::uint32_t>(byId_.size());
  byId_.push_back(&c);
  c.body_ = c.gameObject().GetComponent<Rigidbody2D>();
  c.seenActivation_ = c.gameObject().activation();
}

void PhysicsWorld::Unregister(Collider2D& c) {
  if (c.index_ >= 0 && static_cast<std::size_t>(c.index_) < colliders_.size() &&
      colliders_[static_cast<std::size_t>(c.index_)] == &c) {
    colliders_[static_cast<std::size_t>(c.index_)] = nullptr;
    dirty_ = true;
  }
  if (c.id_ < byId_.size() && byId_[c.id_] == &c) byId_[c.id_] = nullptr;
  c.index_ = -1;
}

void PhysicsWorld::Register(Rigidbody2D& b) {
  bodies_.push_back(&b);
  for (const auto& comp : b.gameObject().components()) {
    if (auto* c = dynamic_cast<Collider2D*>(comp.get())) c->body_ = &b;
  }
}

void PhysicsWorld::Unregister(Rigidbody2D& b) {
  std::erase(bodies_, &b);
  for (const auto& comp : b.gameObject().components()) {
    if (auto* c = dynamic_cast<Collider2D*>(comp.get()); c && c->body_ == &b) c->body_ = nullptr;
  }
}

void PhysicsWorld::Compact() {
  if (!dirty_) return;
  std::erase(colliders_, nullptr);
  for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->index_ = static_cast<int>(i);
  dirty_ = false;
}

void PhysicsWorld::Step(float dt) {
  Compact();
  MoveBodies(dt);
  FindPairs();
  DeliverEnters();
}

void PhysicsWorld::MoveBodies(float dt) {
  for (Rigidbody2D* b : bodies_) {
    if (!b->simulated || !b->enabled || b->isKinematic) continue;
    if (b->velocity.x == 0 && b->velocity.y == 0) continue;
    GameObject& o = b->gameObject();
    if (!o.activeInHierarchy()) continue;
    Transform& t = o.transform();
    if (t.parent()) {
      t.SetPosition(t.position() + Vector3(b->velocity * dt));
    } else {
      t.localPosition.x += b->velocity.x * dt;
      t.localPosition.y += b->velocity.y * dt;
    }
  }
}

void PhysicsWorld::GatherCells() {
  cells_.clear();
  anyTrigger_ = false;
  const float inv = 1.0f / kCellSize;
  for (Collider2D* cp : colliders_) {
    if (!cp) continue;
    Collider2D& c = *cp;
    if (!c.simulated()) continue;
    const GameObject& o = c.gameObject();
    const unsigned activation = o.activation();
    c.restarted_ = activation != c.seenActivation_;
    c.seenActivation_ = activation;
    const Transform& t = o.transform();
    const Vector2 center = CenterOf(c, t);
    const Vector2 half = Collider2D::HalfExtents(c.shape, c.radius, c.size, ScaleOf(t));
    int x0 = static_cast<int>(std::floor((center.x - half.x) * inv));
    int x1 = static_cast<int>(std::floor((center.x + half.x) * inv));
    int y0 = static_cast<int>(std::floor((center.y - half.y) * inv));
    int y1 = static_cast<int>(std::floor((center.y + half.y) * inv));
    // A shape bigger than many cells (a slot, the drop zone) is rare; cap its spread so a
    // huge box cannot flood the hash.
    if (static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1) > 4096) {
      x1 = x0 + 63;
      y1 = y0 + 63;
    }
    anyTrigger_ |= c.isTrigger;
    std::uint8_t flags = 0;
    if (c.isTrigger) flags |= kTrigger;
    if (c.shape == Collider2D::Shape::Circle) flags |= kCircle;
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) {
        const std::uint8_t edge = static_cast<std::uint8_t>((x == x0 ? kFirstColumn : 0) |
                                                            (y == y0 ? kFirstRow : 0));
        cells_.push_back(
            {CellKey(x, y), center, half, &o, c.id_, CellHash(x, y), static_cast<std::uint8_t>(flags | edge)});
      }
    }
  }
}

void PhysicsWorld::BucketCells() {
  // Grouped by bucket with a counting sort: linear, with no comparison sort of every entry.
  std::size_t buckets = 64;
  while (buckets < cells_.size() * 2) buckets *= 2;
  const auto mask = static_cast<std::uint32_t>(buckets - 1);
  bucketStart_.assign(buckets, 0);
  for (CellEntry& e : cells_) {
    e.bucket &= mask;
    ++bucketStart_[e.bucket];
  }
  // Running totals: start[b] is where bucket b ends; filling backwards leaves it at its start.
  std::uint32_t total = 0;
  for (std::uint32_t& start : bucketStart_) {
    total += start;
    start = total;
  }
  bucketed_.resize(cells_.size());
  for (const CellEntry& e : cells_) bucketed_[--bucketStart_[e.bucket]] = e;
}

void PhysicsWorld::FindPairs() {
  previous_.swap(current_);
  current_.clear();
  GatherCells();
  if (!anyTrigger_) return;
  BucketCells();
  using Shape = Collider2D::Shape;
  // Each bucket holds whole cells; every two entries of one cell meet once.
  const std::size_t n = bucketed_.size();
  for (std::size_t begin = 0; begin < n;) {
    const std::uint32_t bucket = bucketed_[begin].bucket;
    std::size_t end = begin + 1;
    while (end < n && bucketed_[end].bucket == bucket) ++end;
    for (std::size_t i = begin; i + 1 < end; ++i) {
      const CellEntry& a = bucketed_[i];
      for (std::size_t j = i + 1; j < end; ++j) {
        const CellEntry& b = bucketed_[j];
        const unsigned both = a.flags | b.flags;
        if (!(both & kTrigger) || b.cell != a.cell || a.object == b.object) continue;
        // Shapes sharing several cells meet in each; count them in the first shared one (the
        // corner where both are on their first column and row).
        if (!(both & kFirstColumn) || !(both & kFirstRow)) continue;
        if (!Collider2D::ShapesOverlap((a.flags & kCircle) ? Shape::Circle : Shape::Box, a.center,
                                       a.half, (b.flags & kCircle) ? Shape::Circle : Shape::Box,
                                       b.center, b.half)) {
          continue;
        }
        // The trigger first; two triggers in creation order.
        const bool aFirst = (a.flags & kTrigger) && (!(b.flags & kTrigger) || a.id < b.id);
        current_.push_back(aFirst ? PairKey(a.id, b.id) : PairKey(b.id, a.id));
      }
    }
    begin = end;
  }
  // Only this frame's pairs (a few hundred) are sorted, into delivery order.
  std::sort(current_.begin(), current_.end());
}

void PhysicsWorld::DeliverEnters() {
  // Pairs new this frame, or whose shapes were handed back and taken out again since the last
  // step (their earlier overlap belongs to an earlier life).
  entered_.clear();
  std::size_t j = 0;
  for (std::uint64_t key : current_) {
    while (j < previous_.size() && previous_[j] < key) ++j;
    if (j < previous_.size() && previous_[j] == key) {
      const Collider2D* a = byId_[static_cast<std::uint32_t>(key >> 32)];
      const Collider2D* b = byId_[static_cast<std::uint32_t>(key & 0xffffffffu)];
      if (!a->restarted_ && !b->restarted_) continue;
    }
    entered_.push_back(key);
  }
  for (std::uint64_t key : entered_) {
    auto first = static_cast<std::uint32_t>(key >> 32);
    auto second = static_cast<std::uint32_t>(key & 0xffffffffu);
    Collider2D* a = first < byId_.size() ? byId_[first] : nullptr;
    Collider2D* b = second < byId_.size() ? byId_[second] : nullptr;
    if (!a || !b) continue;
    // What the step saw; a handler that hands an object back changes its activation.
    const unsigned seenA = a->seenActivation_, seenB = b->seenActivation_;
    // An earlier handler may have handed either object back: it gets no more events.
    auto notify = [](Collider2D& self, unsigned seenSelf, Collider2D& other, unsigned seenOther) {
      GameObject& o = self.gameObject();
      for (std::size_t i = 0; i < o.components().size(); ++i) {
        if (!Live(self, seenSelf) || !Live(other, seenOther)) return;
        Component& c = *o.components()[i];
        if (c.enabled) c.OnTriggerEnter2D(other);
      }
    };
    if (a->isTrigger) notify(*a, seenA, *b, seenB);
    if (b->isTrigger) notify(*b, seenB, *a, seenA);
  }
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 world) const {
  for (Collider2D* c : colliders_) {
    if (!c || !c->simulated()) continue;
    const Transform& t = c->transform();
    const Vector2 half = Collider2D::HalfExtents(c->shape, c->radius, c->size, ScaleOf(t));
    // The cheap shape test first; the layer's string compare only for a shape that is hit.
    if (!Collider2D::ContainsPoint(c->shape, CenterOf(*c, t), half, world)) continue;
    if (c->gameObject().layer == "IgnoreRaycast") continue;
    return c;
  }
  return nullptr;
}

}  // namespace mf
