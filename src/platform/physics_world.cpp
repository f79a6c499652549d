#include "platform/physics_world.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "platform/assert.hpp"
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
  std::uint32_t h =
      static_cast<std::uint32_t>(cx) * 0x9E3779B1u ^ static_cast<std::uint32_t>(cy) * 0x85EBCA77u;
  return h ^ (h >> 15);
}
// floor() as an int without the libm call (g++ at -O2 without SSE4.1 does not inline it);
// the same value for every float in int range.
int FloorToInt(float v) {
  const int i = static_cast<int>(v);
  return i - static_cast<int>(v < static_cast<float>(i));  // no branch: the sign is a coin toss
}
// World centre and scale of a shape. Roots (every pooled shot and enemy) skip the
// out-of-line walk up the parent chain; the values are the ones Collider2D works out.
Vector2 CenterOf(const Collider2D& c, const Transform& t) {
  if (!t.parent() && c.offset.x == 0 && c.offset.y == 0) return t.localPosition.xy();
  return c.worldCenter();
}
Vector3 ScaleOf(const Transform& t) {
  return t.parent() ? t.lossyScale() : t.localScale;
}
// Collider2D::simulated(), inlined for the one loop that asks it of every shape each step.
bool Simulated(const Collider2D& c, const GameObject& o, const Rigidbody2D* body) {
  return c.enabled && o.activeInHierarchy() && (!body || (body->simulated && body->enabled));
}
// The loops over every shape read each one's collider, body and object, which lie scattered
// over memory: the cache is asked for them a few shapes ahead. First the collider itself (two
// lines: its base's flags and its own fields), then, once that is in, what it points to.
// A short list (the bot's battle holds a few dozen shapes) stays in the cache from frame to
// frame, so the fetches would be pure overhead there: they start at kFetchFrom shapes.
constexpr std::size_t kFetchFar = 16, kFetchNear = 8, kFetchFrom = 256;
inline void FetchShape(const Collider2D* c) {
  __builtin_prefetch(c);
  __builtin_prefetch(reinterpret_cast<const char*>(c) + 64);
}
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
  restarted_.push_back(0);
  c.body_ = c.gameObject().GetComponent<Rigidbody2D>();
  c.seenActivation_ = c.gameObject().activation();
  ++c.owner_->shapes_;
  Wake(c);
}

void PhysicsWorld::Wake(Collider2D& c) {
  if (c.awakeIndex_ >= 0) return;
  c.awakeIndex_ = static_cast<int>(awake_.size());
  awake_.push_back(&c);
}

void PhysicsWorld::LayersChanged(Collider2D& c) {
  if (c.collisionMask_ != 0) Wake(c);
}

void PhysicsWorld::ShapesShown(GameObject& object) {
  for (const auto& comp : object.components()) {
    if (auto* c = GameObject::As<Collider2D>(*comp); c && c->registered_) Wake(*c);
  }
}

void PhysicsWorld::Unregister(Collider2D& c) {
  if (c.index_ >= 0 && static_cast<std::size_t>(c.index_) < colliders_.size() &&
      colliders_[static_cast<std::size_t>(c.index_)] == &c) {
    colliders_[static_cast<std::size_t>(c.index_)] = nullptr;
    dirty_ = true;
  }
  if (c.id_ < byId_.size() && byId_[c.id_] == &c) byId_[c.id_] = nullptr;
  c.index_ = -1;
  if (c.awakeIndex_ >= 0 && static_cast<std::size_t>(c.awakeIndex_) < awake_.size() &&
      awake_[static_cast<std::size_t>(c.awakeIndex_)] == &c) {
    awake_[static_cast<std::size_t>(c.awakeIndex_)] = nullptr;
  }
  c.awakeIndex_ = -1;
  if (c.owner_->shapes_ > 0) --c.owner_->shapes_;
}

void PhysicsWorld::Register(Rigidbody2D& b) {
  b.index_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&b);
  for (const auto& comp : b.gameObject().components()) {
    if (auto* c = dynamic_cast<Collider2D*>(comp.get())) c->body_ = &b;
  }
}

void PhysicsWorld::Unregister(Rigidbody2D& b) {
  // A hole until the next step closes the list up: a scene of thousands of bodies going
  // would otherwise search the list once per body.
  if (b.index_ >= 0 && static_cast<std::size_t>(b.index_) < bodies_.size() &&
      bodies_[static_cast<std::size_t>(b.index_)] == &b) {
    bodies_[static_cast<std::size_t>(b.index_)] = nullptr;
    dirty_ = true;
  }
  b.index_ = -1;
  for (const auto& comp : b.gameObject().components()) {
    if (auto* c = dynamic_cast<Collider2D*>(comp.get()); c && c->body_ == &b) c->body_ = nullptr;
  }
}

void PhysicsWorld::FetchPointees(const Collider2D& c) {
  c.owner_->Prefetch();
  if (c.body_) __builtin_prefetch(c.body_);
}

void PhysicsWorld::Compact() {
  if (!dirty_) return;
  std::erase(colliders_, nullptr);
  for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->index_ = static_cast<int>(i);
  std::erase(bodies_, nullptr);
  for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->index_ = static_cast<int>(i);
  dirty_ = false;
}

void PhysicsWorld::Step(float dt) {
  Compact();
  MoveBodies(dt);
  FindPairs();
  DeliverEnters();
  TrimScratch();
}

namespace {
// A list far bigger than this step needed gives its memory back (a copy of what it holds: the
// pair lists are read by the next step). Small lists stay, so a steady frame never allocates.
// The check inline, the copy apart: a steady frame asks a dozen lists and trims none.
template <typename T>
[[gnu::noinline]] void Shrink(std::vector<T>& v) {
  std::vector<T>(v.begin(), v.end()).swap(v);
}
template <typename T>
[[gnu::always_inline]] inline void Trim(std::vector<T>& v) {
  if (v.capacity() * sizeof(T) <= PhysicsWorld::kKeptScratchBytes) return;
  if (v.capacity() <= 4 * v.size()) return;
  Shrink(v);
}
template <typename T>
std::size_t BytesOf(const std::vector<T>& v) {
  return v.capacity() * sizeof(T);
}
}  // namespace

void PhysicsWorld::TrimScratch() {
  Trim(triggerCells_), Trim(solidCells_), Trim(solids_), Trim(triggers_), Trim(grouped_),
      Trim(bucketed_);
  Trim(bucketStart_), Trim(bucketCell_), Trim(sweep_), Trim(sweepSolid_);
  Trim(current_), Trim(previous_), Trim(entered_);
  // Only a burst's radix sort uses this one (see SortPairs); it goes with the burst.
  if (current_.size() < 1024 && BytesOf(sortScratch_) > kKeptScratchBytes) {
    std::vector<std::uint64_t>().swap(sortScratch_);
  }
}

std::size_t PhysicsWorld::scratchBytes() const {
  return BytesOf(triggerCells_) + BytesOf(solidCells_) + BytesOf(solids_) + BytesOf(triggers_) +
         BytesOf(grouped_) + BytesOf(bucketed_) + BytesOf(bucketStart_) + BytesOf(bucketCell_) +
         BytesOf(sweep_) + BytesOf(sweepSolid_) + BytesOf(sortScratch_) + BytesOf(radixCount_) +
         BytesOf(current_) + BytesOf(previous_) + BytesOf(entered_);
}

void PhysicsWorld::MoveBodies(float dt) {
  const std::size_t n = bodies_.size();
  const bool fetch = n >= kFetchFrom;
  for (std::size_t i = 0; i < n; ++i) {
    if (fetch) {
      if (i + kFetchFar < n) __builtin_prefetch(bodies_[i + kFetchFar]);
      if (i + kFetchNear < n) bodies_[i + kFetchNear]->owner_->Prefetch();
    }
    Rigidbody2D* b = bodies_[i];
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

std::uint32_t PhysicsWorld::AddTriggerCell(std::uint64_t cell, std::uint32_t hash) {
  // Open addressing over the buckets: a bucket with a count is taken, by the cell it holds.
  const auto mask = static_cast<std::uint32_t>(bucketStart_.size() - 1);
  for (std::uint32_t b = hash & mask;; b = (b + 1) & mask) {
    if (bucketStart_[b] == 0) {
      bucketCell_[b] = cell;
      return b;
    }
    if (bucketCell_[b] == cell) return b;
  }
}

std::uint32_t PhysicsWorld::BucketOf(std::uint64_t cell, std::uint32_t hash) const {
  const auto mask = static_cast<std::uint32_t>(bucketStart_.size() - 1);
  for (std::uint32_t b = hash & mask;; b = (b + 1) & mask) {
    if (bucketStart_[b] == 0) return kNoBucket;
    if (bucketCell_[b] == cell) return b;
  }
}

// The bookkeeping both pair searches do for each listed shape: a shape stays in awake_ (closed
// up to `awake`) while its object is shown and it meets some layer, and one that is simulated
// notes whether it was handed back since the last step. Whether it takes part in this step.
[[gnu::always_inline]] inline bool PhysicsWorld::TakesPart(Collider2D& c, std::size_t& awake) {
  // A shape that meets no layer (the board's slots) can be in no pair: it leaves the list
  // until SetCollisionLayer gives it layers to meet (LayersChanged). What the step keeps of a
  // shape (its activation) only matters for shapes in a pair.
  if (c.collisionMask_ == 0) {
    c.awakeIndex_ = -1;
    return false;
  }
  const GameObject& o = c.gameObject();
  if (!o.activeInHierarchy()) {
    c.awakeIndex_ = -1;  // back when shown (ShapesShown)
    return false;
  }
  c.awakeIndex_ = static_cast<int>(awake);
  awake_[awake++] = &c;
  if (!Simulated(c, o, c.body_)) return false;
  const unsigned activation = o.activation();
  restarted_[c.id_] = activation != c.seenActivation_;
  c.seenActivation_ = activation;
  return true;
}

[[gnu::always_inline]] inline void PhysicsWorld::FileSolid(const Collider2D& c) {
  // Placed once the triggers are known, and not at all in a step without one (the board
  // between waves): a pair needs a trigger. A root shape's place is read now, while its
  // lines are in the cache (a second pass would fetch thousands of them again); one under
  // a parent waits until its layer is known to meet a trigger's (the board's slots sit
  // under the board, and their place goes through its transform).
  const std::uint8_t flags = c.shape == Collider2D::Shape::Circle ? kCircle : 0;
  const GameObject& o = c.gameObject();
  const Transform& t = o.transform();
  if (t.parent()) {
    solids_.push_back({{}, {}, &o, &c, c.id_, c.collisionMask_, c.collisionLayer_, flags});
  } else {
    const Vector2 center = CenterOf(c, t);
    const Vector2 half = Collider2D::HalfExtents(c.shape, c.radius, c.size, t.localScale);
    solids_.push_back(
        {center, half, &o, nullptr, c.id_, c.collisionMask_, c.collisionLayer_, flags});
  }
}

[[gnu::always_inline]] inline void PhysicsWorld::CoverCells(StepShape& s) {
  const float inv = 1.0f / kCellSize;
  s.x0 = FloorToInt((s.center.x - s.half.x) * inv);
  s.x1 = FloorToInt((s.center.x + s.half.x) * inv);
  s.y0 = FloorToInt((s.center.y - s.half.y) * inv);
  s.y1 = FloorToInt((s.center.y + s.half.y) * inv);
  // A shape over many cells (a slot, the drop zone) is rare; one over more than the hash is
  // meant to hold would flood it, and cutting it short would lose its overlaps.
  MF_ASSERT(static_cast<long long>(s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1) <= kMaxCellsPerShape,
            "a physics shape covers more cells than the hash holds (see kMaxCellsPerShape)");
}

[[gnu::always_inline]] inline PhysicsWorld::StepShape PhysicsWorld::PlaceTrigger(
    const Collider2D& c) {
  const GameObject& o = c.gameObject();
  const Transform& t = o.transform();
  std::uint8_t flags = kTrigger;
  if (c.shape == Collider2D::Shape::Circle) flags |= kCircle;
  StepShape p{CenterOf(c, t),
              Collider2D::HalfExtents(c.shape, c.radius, c.size, ScaleOf(t)),
              &o,
              nullptr,
              c.id_,
              c.collisionMask_,
              c.collisionLayer_,
              flags};
  CoverCells(p);
  return p;
}

void PhysicsWorld::PlaceSolids(std::uint32_t triggerLayers, std::uint32_t triggerMeets) {
  std::size_t kept = 0;
  for (StepShape& s : solids_) {
    // A shape on a layer no trigger meets is left before its place is worked out.
    if (!((triggerMeets >> s.layer) & 1u) || !(s.meets & triggerLayers)) continue;
    if (s.deferred) {
      const Transform& t = s.object->transform();
      s.center = CenterOf(*s.deferred, t);
      s.half = Collider2D::HalfExtents(s.deferred->shape, s.deferred->radius, s.deferred->size,
                                       ScaleOf(t));
    }
    CoverCells(s);
    solids_[kept++] = s;
  }
  solids_.resize(kept);
}

void PhysicsWorld::GatherCells() {
  triggerCells_.clear();
  solidCells_.clear();
  solids_.clear();
  anyTrigger_ = false;
  const std::size_t n = awake_.size();
  std::size_t awake = 0;  // the shapes that stay in awake_, closed up as the walk goes
  // The triggers' cells first; other shapes wait until those are known.
  int tx0 = 0, tx1 = -1, ty0 = 0, ty1 = -1;           // the cell range all triggers fall in
  std::uint32_t triggerLayers = 0, triggerMeets = 0;  // the triggers' layers and masks, merged
  const bool fetch = n >= kFetchFrom;
  for (std::size_t i = 0; i < n; ++i) {
    if (fetch) {
      if (i + kFetchFar < n && awake_[i + kFetchFar]) FetchShape(awake_[i + kFetchFar]);
      if (i + kFetchNear < n && awake_[i + kFetchNear]) FetchPointees(*awake_[i + kFetchNear]);
    }
    Collider2D* cp = awake_[i];
    if (!cp || !TakesPart(*cp, awake)) continue;
    Collider2D& c = *cp;
    if (!c.isTrigger) {
      FileSolid(c);
      continue;
    }
    const GameObject& o = c.gameObject();
    const StepShape p = PlaceTrigger(c);
    const int x0 = p.x0, x1 = p.x1, y0 = p.y0, y1 = p.y1;
    const Vector2 center = p.center, half = p.half;
    const std::uint8_t flags = p.flags;
    triggerLayers |= 1u << c.collisionLayer_;
    triggerMeets |= c.collisionMask_;
    if (!anyTrigger_) {
      tx0 = x0, tx1 = x1, ty0 = y0, ty1 = y1;
    } else {
      tx0 = std::min(tx0, x0), tx1 = std::max(tx1, x1);
      ty0 = std::min(ty0, y0), ty1 = std::max(ty1, y1);
    }
    anyTrigger_ = true;
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) {
        const auto edge =
            static_cast<std::uint8_t>((x == x0 ? kFirstColumn : 0) | (y == y0 ? kFirstRow : 0));
        triggerCells_.push_back({CellKey(x, y), center, half, &o, c.id_, CellHash(x, y),
                                 c.collisionMask_, c.collisionLayer_,
                                 static_cast<std::uint8_t>(flags | edge)});
      }
    }
  }
  awake_.resize(awake);
  if (!anyTrigger_) {
    solids_.clear();
    return;
  }
  PlaceSolids(triggerLayers, triggerMeets);
  // One bucket per covered cell: at least twice as many buckets as trigger cells keeps the
  // probes short.
  std::size_t buckets = 16;
  while (buckets < triggerCells_.size() * 2) buckets *= 2;
  bucketStart_.assign(buckets, 0);
  bucketCell_.resize(buckets);
  for (CellEntry& e : triggerCells_) {
    e.bucket = AddTriggerCell(e.cell, e.bucket);
    ++bucketStart_[e.bucket];
  }
  for (const StepShape& s : solids_) {
    // Most shapes away from every trigger stop here.
    if (s.x1 < tx0 || s.x0 > tx1 || s.y1 < ty0 || s.y0 > ty1) continue;
    const int x0 = std::max(s.x0, tx0), x1 = std::min(s.x1, tx1);
    const int y0 = std::max(s.y0, ty0), y1 = std::min(s.y1, ty1);
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) {
        const std::uint64_t cell = CellKey(x, y);
        const std::uint32_t bucket = BucketOf(cell, CellHash(x, y));
        if (bucket == kNoBucket) continue;
        const auto edge =
            static_cast<std::uint8_t>((x == s.x0 ? kFirstColumn : 0) | (y == s.y0 ? kFirstRow : 0));
        solidCells_.push_back({cell, s.center, s.half, s.object, s.id, bucket, s.meets, s.layer,
                               static_cast<std::uint8_t>(s.flags | edge)});
      }
    }
  }
  // The solid entries counted after the lookups: a count marks its bucket taken.
  for (const CellEntry& e : solidCells_) ++bucketStart_[e.bucket];
}

void PhysicsWorld::BucketCells() {
  // A counting sort (the counts were taken while gathering): linear, with no comparison sort
  // of every entry. Running totals make start[b] the end of bucket b; filling from the back,
  // solid shapes first, leaves it at the bucket's start with the triggers in front.
  std::uint32_t total = 0;
  for (std::uint32_t& start : bucketStart_) {
    total += start;
    start = total;
  }
  bucketed_.resize(total);
  for (const CellEntry& e : solidCells_) bucketed_[--bucketStart_[e.bucket]] = e;
  for (const CellEntry& e : triggerCells_) bucketed_[--bucketStart_[e.bucket]] = e;
}

// One candidate pair of entries of one bucket, `a` a trigger or `b` one: adds its key when the
// two are distinct objects in the same cell, meeting here for the first time, and overlap.
[[gnu::always_inline]] inline void PhysicsWorld::TestPair(const CellEntry& a, const CellEntry& b) {
  using Shape = Collider2D::Shape;
  const unsigned both = a.flags | b.flags;
  // Every test folded into one flag, with no branch on its parts: in a crowded cell nearly
  // all pairs fail and the branches would be guesses. Shapes sharing several cells meet in
  // each; they count in the first shared one (the corner where both are on their first column
  // and row). Circles (all but a few shapes) take the inline test, the same sums as
  // Collider2D::ShapesOverlap.
  bool hit = ((both & kTrigger) != 0) & (b.cell == a.cell) & (a.object != b.object) &
             ((both & kFirstColumn) != 0) & ((both & kFirstRow) != 0) &
             (((a.meets >> b.layer) & 1u) != 0) & (((b.meets >> a.layer) & 1u) != 0);
  if ((a.flags & b.flags) & kCircle) {
    const float dx = a.center.x - b.center.x, dy = a.center.y - b.center.y;
    const float r = a.half.x + b.half.x;
    hit &= dx * dx + dy * dy <= r * r;
  } else if (hit) {
    hit = Collider2D::ShapesOverlap((a.flags & kCircle) ? Shape::Circle : Shape::Box, a.center,
                                    a.half, (b.flags & kCircle) ? Shape::Circle : Shape::Box,
                                    b.center, b.half);
  }
  if (!hit) return;
  // The trigger first; two triggers in creation order.
  const bool aFirst = (a.flags & kTrigger) && (!(b.flags & kTrigger) || a.id < b.id);
  current_.push_back(aFirst ? PairKey(a.id, b.id) : PairKey(b.id, a.id));
}

void PhysicsWorld::SweepBucket(std::size_t begin, std::size_t end) {
  // Sorted by left edge, an entry only meets those that start before its right edge ends.
  // The bound is widened by a hair so rounding can never drop a pair the exact test accepts.
  // Triggers and other shapes are swept apart: two non-triggers never pair, and a crowd of
  // walkers wider than the cell would otherwise meet each other over and over.
  sweep_.clear();
  sweepSolid_.clear();
  std::uint32_t triggerLayers = 0, triggerMeets = 0;
  for (std::size_t k = begin; k < end; ++k) {
    const CellEntry& e = bucketed_[k];
    if (e.flags & kTrigger) triggerLayers |= 1u << e.layer, triggerMeets |= e.meets;
    const float right = e.center.x + e.half.x;
    const SweepItem item{e.center.x - e.half.x, right + (std::fabs(right) + 1.0f) * 1e-5f,
                         static_cast<std::uint32_t>(k)};
    ((e.flags & kTrigger) ? sweep_ : sweepSolid_).push_back(item);
  }
  const auto byLeft = [](const SweepItem& l, const SweepItem& r) { return l.left < r.left; };
  std::sort(sweep_.begin(), sweep_.end(), byLeft);
  std::sort(sweepSolid_.begin(), sweepSolid_.end(), byLeft);
  const std::size_t triggers = sweep_.size(), solids = sweepSolid_.size();
  // A crowd of shots whose layer does not meet itself (a burst leaving one spot) skips the
  // trigger-trigger pass altogether.
  const bool triggersMeet = (triggerLayers & triggerMeets) != 0;
  for (std::size_t i = 0; triggersMeet && i < triggers; ++i) {
    const CellEntry& a = bucketed_[sweep_[i].entry];
    const float limit = sweep_[i].right;
    for (std::size_t j = i + 1; j < triggers && sweep_[j].left <= limit; ++j) {
      TestPair(a, bucketed_[sweep_[j].entry]);
    }
  }
  // A trigger and another shape meet from the side whose left edge comes first (on a tie, the
  // trigger's), so each pair is tested once.
  std::size_t from = 0;
  for (std::size_t i = 0; i < triggers; ++i) {
    const SweepItem& t = sweep_[i];
    while (from < solids && sweepSolid_[from].left < t.left) ++from;
    for (std::size_t j = from; j < solids && sweepSolid_[j].left <= t.right; ++j) {
      TestPair(bucketed_[t.entry], bucketed_[sweepSolid_[j].entry]);
    }
  }
  from = 0;
  for (std::size_t i = 0; i < solids; ++i) {
    const SweepItem& o = sweepSolid_[i];
    while (from < triggers && sweep_[from].left <= o.left) ++from;
    for (std::size_t j = from; j < triggers && sweep_[j].left <= o.right; ++j) {
      TestPair(bucketed_[sweep_[j].entry], bucketed_[o.entry]);
    }
  }
}

void PhysicsWorld::FindPairsDirectly() {
  triggers_.clear();
  solids_.clear();
  const std::size_t n = awake_.size();
  std::size_t awake = 0;
  std::uint32_t triggerLayers = 0, triggerMeets = 0;
  for (std::size_t i = 0; i < n; ++i) {
    Collider2D* cp = awake_[i];
    if (!cp || !TakesPart(*cp, awake)) continue;
    if (!cp->isTrigger) {
      FileSolid(*cp);
      continue;
    }
    triggers_.push_back(PlaceTrigger(*cp));
    triggerLayers |= 1u << cp->collisionLayer_;
    triggerMeets |= cp->collisionMask_;
  }
  awake_.resize(awake);
  if (triggers_.empty()) {
    solids_.clear();
    return;
  }
  PlaceSolids(triggerLayers, triggerMeets);
  if (triggerLayers & triggerMeets) TestTriggersByLayer(triggerLayers);
  for (const StepShape& t : triggers_) {
    for (const StepShape& s : solids_) TestShapes(t, s);
  }
  SortPairs();
}

void PhysicsWorld::TestTriggersByLayer(std::uint32_t layers) {
  // Two triggers pair only when their layers meet, and most do not: the turret's volley of
  // shots shares one layer, which does not meet itself. So the triggers are grouped by layer
  // (a counting sort), and each is tested against the later ones of its own group and the
  // groups of higher layers it meets: every two triggers whose layers could meet are tested
  // once, from the lower layer's side. The pairs are sorted before delivery, so the order of
  // the tests does not matter.
  const int top = 32 - std::countl_zero(layers);  // the layers in use are below this
  std::array<std::uint32_t, 33> start{};          // group L is grouped_[start[L], start[L + 1])
  for (const StepShape& t : triggers_) ++start[t.layer + 1];
  for (int l = 0; l < top; ++l) start[l + 1] += start[l];
  std::array<std::uint32_t, 32> fill{};
  std::copy(start.begin(), start.begin() + top, fill.begin());
  grouped_.resize(triggers_.size());
  for (const StepShape& t : triggers_) grouped_[fill[t.layer]++] = t;
  for (std::uint32_t i = 0; i < grouped_.size(); ++i) {
    const StepShape& t = grouped_[i];
    // The layers it meets from its own up, among those in use.
    std::uint32_t meets = t.meets & layers & (~0u << t.layer);
    while (meets) {
      const int l = std::countr_zero(meets);
      meets &= meets - 1;
      const std::uint32_t from = l == t.layer ? i + 1 : start[l];
      for (std::uint32_t j = from; j < start[l + 1]; ++j) TestShapes(t, grouped_[j]);
    }
  }
}

// The hash's test for one trigger and another shape (see TestPair), on their whole cell
// ranges: the hash meets two shapes in the first cell both cover, so they meet there exactly
// when their ranges overlap.
[[gnu::always_inline]] inline void PhysicsWorld::TestShapes(const StepShape& t,
                                                            const StepShape& o) {
  using Shape = Collider2D::Shape;
  if (t.object == o.object) return;
  if (!((t.meets >> o.layer) & 1u) || !((o.meets >> t.layer) & 1u)) return;
  if (t.x1 < o.x0 || o.x1 < t.x0 || t.y1 < o.y0 || o.y1 < t.y0) return;
  if (!Collider2D::ShapesOverlap((t.flags & kCircle) ? Shape::Circle : Shape::Box, t.center, t.half,
                                 (o.flags & kCircle) ? Shape::Circle : Shape::Box, o.center,
                                 o.half)) {
    return;
  }
  // The trigger first; two triggers in creation order.
  const bool tFirst = !(o.flags & kTrigger) || t.id < o.id;
  current_.push_back(tFirst ? PairKey(t.id, o.id) : PairKey(o.id, t.id));
}

void PhysicsWorld::FindPairs() {
  previous_.swap(current_);
  current_.clear();
  if (awake_.size() <= directSearchUpTo_) {
    FindPairsDirectly();
    return;
  }
  GatherCells();
  if (!anyTrigger_) return;
  BucketCells();
  // Each bucket holds whole cells; every two entries of one cell meet once.
  const std::size_t n = bucketed_.size();
  for (std::size_t begin = 0; begin < n;) {
    const std::uint32_t bucket = bucketed_[begin].bucket;
    // Triggers come first in each bucket (see BucketCells): a pair needs one.
    std::size_t end = begin, solid = begin;
    std::uint32_t triggerLayers = 0, triggerMeets = 0;
    for (; end < n && bucketed_[end].bucket == bucket; ++end) {
      const CellEntry& e = bucketed_[end];
      if (e.flags & kTrigger) {
        triggerLayers |= 1u << e.layer, triggerMeets |= e.meets;
        solid = end + 1;
      }
    }
    // Whether any two of the triggers may meet at all (by layer): a crowd of shots, whose
    // layer does not meet itself, only needs testing against the other shapes, and a cell
    // of shots alone (where they leave the turret) not at all.
    const bool triggersMeet = (triggerLayers & triggerMeets) != 0;
    const std::size_t tests =
        triggersMeet ? (end - begin) * (end - begin - 1) / 2 : (solid - begin) * (end - solid);
    if (tests == 0) {
      // nothing here can pair
    } else if (tests >= kSweepFrom * (kSweepFrom - 1) / 2) {
      // A crowded cell (a spawn point): all-pairs would grow with the square of its count.
      SweepBucket(begin, end);
    } else if (triggersMeet) {
      for (std::size_t i = begin; i < solid; ++i) {
        for (std::size_t j = i + 1; j < end; ++j) TestPair(bucketed_[i], bucketed_[j]);
      }
    } else {
      for (std::size_t i = begin; i < solid; ++i) {
        for (std::size_t j = solid; j < end; ++j) TestPair(bucketed_[i], bucketed_[j]);
      }
    }
    begin = end;
  }
  SortPairs();
}

void PhysicsWorld::SortPairs() {
  // Into delivery order. A few hundred keys: std::sort. A burst (a crowd spawned on one spot
  // gives hundreds of thousands) takes a radix sort: ids are below byId_.size(), so a key
  // packs into 2 x idBits bits and sorts in a few linear passes.
  if (current_.size() < 1024) {
    std::sort(current_.begin(), current_.end());
    return;
  }
  unsigned idBits = 1;
  while ((std::size_t{1} << idBits) < byId_.size()) ++idBits;
  const std::uint64_t low = (std::uint64_t{1} << idBits) - 1;
  for (std::uint64_t& k : current_) k = ((k >> 32) << idBits) | (k & 0xffffffffu);
  constexpr unsigned kDigitBits = 11;
  constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
  sortScratch_.resize(current_.size());
  for (unsigned shift = 0; shift < 2 * idBits; shift += kDigitBits) {
    radixCount_.assign(kDigits, 0);
    for (std::uint64_t k : current_) ++radixCount_[(k >> shift) & (kDigits - 1)];
    std::uint32_t total = 0;
    for (std::uint32_t& c : radixCount_) {
      const std::uint32_t here = c;
      c = total;
      total += here;
    }
    for (std::uint64_t k : current_) sortScratch_[radixCount_[(k >> shift) & (kDigits - 1)]++] = k;
    current_.swap(sortScratch_);
  }
  for (std::uint64_t& k : current_) k = ((k >> idBits) << 32) | (k & low);
}

void PhysicsWorld::DeliverEnters() {
  // Pairs new this frame, or whose shapes were handed back and taken out again since the last
  // step (their earlier overlap belongs to an earlier life).
  entered_.clear();
  std::size_t j = 0;
  for (std::uint64_t key : current_) {
    while (j < previous_.size() && previous_[j] < key) ++j;
    if (j < previous_.size() && previous_[j] == key) {
      if (!restarted_[static_cast<std::uint32_t>(key >> 32)] &&
          !restarted_[static_cast<std::uint32_t>(key & 0xffffffffu)]) {
        continue;
      }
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
    // Components with no handler of their own are passed over: calling them would do nothing.
    auto notify = [](Collider2D& self, unsigned seenSelf, Collider2D& other, unsigned seenOther) {
      GameObject& o = self.gameObject();
      for (std::size_t i = 0; i < o.components().size(); ++i) {
        if (i < 64 && !((o.triggerHandlers_ >> i) & 1)) continue;
        if (!Live(self, seenSelf) || !Live(other, seenOther)) return;
        Component& c = *o.components()[i];
        if (!c.enabled) continue;
        c.OnTriggerEnter2D(other);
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
