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
}  // namespace

void PhysicsWorld::Register(Collider2D& c) {
  c.index_ = static_cast<int>(colliders_.size());
  colliders_.push_back(&c);
  c.id_ = static_cast<std::uint32_t>(byId_.size());
  byId_.push_back(&c);
  c.body_ = c.gameObject().GetComponent<Rigidbody2D>();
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

void PhysicsWorld::FindPairs() {
  previous_.swap(current_);
  current_.clear();
  cells_.clear();
  const float inv = 1.0f / kCellSize;
  bool anyTrigger = false;
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    const Collider2D& c = *colliders_[i];
    if (!c.simulated()) continue;
    anyTrigger |= c.isTrigger;
    Vector2 center = c.worldCenter(), half = c.worldHalfExtents();
    int x0 = static_cast<int>(std::floor((center.x - half.x) * inv));
    int x1 = static_cast<int>(std::floor((center.x + half.x) * inv));
    int y0 = static_cast<int>(std::floor((center.y - half.y) * inv));
    int y1 = static_cast<int>(std::floor((center.y + half.y) * inv));
    // A shape bigger than many cells (a slot, the drop zone) is rare; cap its spread so a
    // huge box cannot flood the hash.
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > 4096) {
      x1 = x0 + 63;
      y1 = y0 + 63;
    }
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) cells_.push_back({CellKey(x, y), static_cast<int>(i)});
    }
  }
  if (!anyTrigger) return;
  std::sort(cells_.begin(), cells_.end(), [](const CellEntry& a, const CellEntry& b) {
    return a.cell != b.cell ? a.cell < b.cell : a.collider < b.collider;
  });
  for (std::size_t begin = 0; begin < cells_.size();) {
    std::size_t end = begin + 1;
    while (end < cells_.size() && cells_[end].cell == cells_[begin].cell) ++end;
    if (end - begin > 1) {
      for (std::size_t a = begin; a < end; ++a) {
        const Collider2D& ca = *colliders_[static_cast<std::size_t>(cells_[a].collider)];
        if (!ca.isTrigger) continue;
        for (std::size_t b = begin; b < end; ++b) {
          if (b == a) continue;
          const Collider2D& cb = *colliders_[static_cast<std::size_t>(cells_[b].collider)];
          // Two triggers: take the pair once, from the earlier one.
          if (cb.isTrigger && cb.id_ < ca.id_) continue;
          if (&ca.gameObject() == &cb.gameObject()) continue;
          if (ca.Overlaps(cb)) current_.push_back(PairKey(ca.id_, cb.id_));
        }
      }
    }
    begin = end;
  }
  std::sort(current_.begin(), current_.end());
  current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
}

void PhysicsWorld::DeliverEnters() {
  entered_.clear();
  std::set_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(),
                      std::back_inserter(entered_));
  for (std::uint64_t key : entered_) {
    auto first = static_cast<std::uint32_t>(key >> 32);
    auto second = static_cast<std::uint32_t>(key & 0xffffffffu);
    Collider2D* a = first < byId_.size() ? byId_[first] : nullptr;
    Collider2D* b = second < byId_.size() ? byId_[second] : nullptr;
    // An earlier handler may have handed either object back: it gets no more events.
    if (!a || !b || !a->simulated() || !b->simulated()) continue;
    auto notify = [](Collider2D& self, Collider2D& other) {
      GameObject& o = self.gameObject();
      for (std::size_t i = 0; i < o.components().size(); ++i) {
        if (!o.activeInHierarchy() || !other.simulated()) return;
        Component& c = *o.components()[i];
        if (c.enabled) c.OnTriggerEnter2D(other);
      }
    };
    if (a->isTrigger) notify(*a, *b);
    if (b->isTrigger && a->simulated() && b->simulated()) notify(*b, *a);
  }
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 world) const {
  for (Collider2D* c : colliders_) {
    if (!c || !c->simulated() || c->gameObject().layer == "IgnoreRaycast") continue;
    if (c->OverlapPoint(world)) return c;
  }
  return nullptr;
}

}  // namespace mf
