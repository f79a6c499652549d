#include "platform/physics_world.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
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
// or three lines), then, once that is in, what it points to. A list of a few thousand shapes
// (the bot's battle holds a few dozen, the stress scene 2,000) stays in the caches from frame
// to frame, and the fetches cost more than they save there (7 % of the 2,000-object stress
// frame): they start at kFetchFrom shapes.
constexpr std::size_t kFetchFar = 32, kFetchNear = 16, kFetchFrom = 4096;
inline void FetchShape(const Collider2D* c) {
  // A collider is 120 bytes on a 16-byte boundary: two lines or three.
  __builtin_prefetch(c);
  __builtin_prefetch(reinterpret_cast<const char*>(c) + 64);
  __builtin_prefetch(reinterpret_cast<const char*>(c) + sizeof(Collider2D) - 1);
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
  if (c.body_) {
    // Its `enabled` and `simulated` flags lie 48 bytes apart.
    __builtin_prefetch(c.body_);
    __builtin_prefetch(&c.body_->simulated);
  }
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
// assign(n, 0) with room to spare: the grid's size moves from frame to frame (a volley's box
// grows as it flies out), and an exact fit would allocate each time it grows by a row.
template <typename T>
void Zeroed(std::vector<T>& v, std::size_t n) {
  if (v.capacity() < n) v.reserve(std::max<std::size_t>(2 * n, 1024));
  v.assign(n, T{});
}
template <typename T>
std::size_t BytesOf(const std::vector<T>& v) {
  return v.capacity() * sizeof(T);
}
}  // namespace

void PhysicsWorld::TrimScratch() {
  Trim(triggers_), Trim(solids_), Trim(deferred_), Trim(grouped_), Trim(triggerCells_),
      Trim(solidCells_), Trim(bucketed_);
  Trim(bucketStart_), Trim(bucketTriggers_), Trim(bucketCell_), Trim(sweep_), Trim(sweepSolid_);
  Trim(current_), Trim(previous_), Trim(entered_);
  // Only a burst's radix sort uses this one (see SortPairs); it goes with the burst.
  if (current_.size() < 1024 && BytesOf(sortScratch_) > kKeptScratchBytes) {
    std::vector<std::uint64_t>().swap(sortScratch_);
  }
}

std::size_t PhysicsWorld::scratchBytes() const {
  return BytesOf(triggers_) + BytesOf(solids_) + BytesOf(deferred_) + BytesOf(grouped_) +
         BytesOf(triggerCells_) + BytesOf(solidCells_) + BytesOf(bucketed_) +
         BytesOf(bucketStart_) + BytesOf(bucketTriggers_) + BytesOf(bucketCell_) + BytesOf(sweep_) +
         BytesOf(sweepSolid_) + BytesOf(sortScratch_) + BytesOf(radixCount_) + BytesOf(current_) +
         BytesOf(previous_) + BytesOf(entered_);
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

std::uint32_t PhysicsWorld::AddTriggerCell(int x, int y) {
  if (grid_) {
    return static_cast<std::uint32_t>(y - gridY_) * gridW_ + static_cast<std::uint32_t>(x - gridX_);
  }
  // Open addressing over the buckets: a bucket with a trigger is taken, by the cell it holds.
  const std::uint64_t cell = CellKey(x, y);
  const auto mask = static_cast<std::uint32_t>(bucketTriggers_.size() - 1);
  for (std::uint32_t b = CellHash(x, y) & mask;; b = (b + 1) & mask) {
    if (bucketTriggers_[b] == 0) {
      bucketCell_[b] = cell;
      return b;
    }
    if (bucketCell_[b] == cell) return b;
  }
}

std::uint32_t PhysicsWorld::BucketOf(int x, int y) const {
  if (grid_) {
    const std::uint32_t b =
        static_cast<std::uint32_t>(y - gridY_) * gridW_ + static_cast<std::uint32_t>(x - gridX_);
    return bucketTriggers_[b] != 0 ? b : kNoBucket;
  }
  const std::uint64_t cell = CellKey(x, y);
  const auto mask = static_cast<std::uint32_t>(bucketTriggers_.size() - 1);
  for (std::uint32_t b = CellHash(x, y) & mask;; b = (b + 1) & mask) {
    if (bucketTriggers_[b] == 0) return kNoBucket;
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
  // The shape's own fields are written only when they change: a written line has to go back
  // to memory, and in a steady frame nearly none of them change.
  if (c.awakeIndex_ != static_cast<int>(awake)) c.awakeIndex_ = static_cast<int>(awake);
  awake_[awake++] = &c;
  if (!Simulated(c, o, c.body_)) return false;
  const unsigned activation = o.activation();
  const bool restarted = activation != c.seenActivation_;
  restarted_[c.id_] = restarted;
  if (restarted) c.seenActivation_ = activation;
  return true;
}

namespace {
// The cells a placed shape covers. The loops that place shapes keep the largest of these and
// check it once, after the loop: a shape over many cells (a slot, the drop zone) is rare, and
// one over more than the hash is meant to hold would flood it, while cutting it short would
// lose its overlaps.
template <typename S>
long long CellsOf(const S& s) {
  return static_cast<long long>(s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1);
}
void CheckCells(long long most) {
  MF_ASSERT(most <= PhysicsWorld::kMaxCellsPerShape,
            "a physics shape covers more cells than the hash holds (see kMaxCellsPerShape)");
}
}  // namespace

[[gnu::always_inline]] inline void PhysicsWorld::FileSolid(const Collider2D& c, SolidsSeen& seen) {
  // Placed once the triggers are known, and not at all in a step without one (the board
  // between waves): a pair needs a trigger. A root shape's place is read now, while its
  // lines are in the cache (a second pass would fetch thousands of them again); one under
  // a parent waits until its layer is known to meet a trigger's (the board's slots sit
  // under the board, and their place goes through its transform).
  const std::uint8_t flags = c.shape == Collider2D::Shape::Circle ? kCircle : 0;
  const GameObject& o = c.gameObject();
  const Transform& t = o.transform();
  if (t.parent()) deferred_.emplace_back(static_cast<std::uint32_t>(solids_.size()), &c);
  // Straight into the list, as PlaceTrigger.
  StepShape& s = solids_.emplace_back();
  s.object = &o;
  s.id = c.id_;
  s.meets = c.collisionMask_;
  s.layer = c.collisionLayer_;
  s.flags = flags;
  seen.layers |= 1u << c.collisionLayer_;
  seen.sharedMeets &= c.collisionMask_;
  if (!t.parent()) {
    s.center = CenterOf(c, t);
    s.half = Collider2D::HalfExtents(c.shape, c.radius, c.size, t.localScale);
    CoverCells(s);
    seen.most = std::max(seen.most, CellsOf(s));
  }
}

[[gnu::always_inline]] inline void PhysicsWorld::CoverCells(StepShape& s) {
  const float inv = 1.0f / kCellSize;
  s.x0 = FloorToInt((s.center.x - s.half.x) * inv);
  s.x1 = FloorToInt((s.center.x + s.half.x) * inv);
  s.y0 = FloorToInt((s.center.y - s.half.y) * inv);
  s.y1 = FloorToInt((s.center.y + s.half.y) * inv);
}

// Places the trigger straight into the list: a shape built apart and copied in is read back
// in 16-byte pieces over the smaller stores that made it, which the store buffer cannot pass
// on (that copy was a sixth of the walk).
[[gnu::always_inline]] inline void PhysicsWorld::PlaceTrigger(const Collider2D& c) {
  const GameObject& o = c.gameObject();
  const Transform& t = o.transform();
  StepShape& p = triggers_.emplace_back();
  p.center = CenterOf(c, t);
  p.half = Collider2D::HalfExtents(c.shape, c.radius, c.size, ScaleOf(t));
  p.object = &o;
  p.id = c.id_;
  p.meets = c.collisionMask_;
  p.layer = c.collisionLayer_;
  p.flags = c.shape == Collider2D::Shape::Circle ? kTrigger | kCircle : kTrigger;
  CoverCells(p);
}

void PhysicsWorld::PlaceSolids(std::uint32_t triggerLayers, std::uint32_t triggerMeets,
                               const SolidsSeen& seen) {
  // Nothing to do when every other shape is a root, placed as it was filed, on a layer the
  // triggers meet, meeting a trigger's layer (the mask bits all of them share do): the usual
  // case.
  if (deferred_.empty() && (seen.layers & ~triggerMeets) == 0 &&
      (seen.sharedMeets & triggerLayers) != 0) {
    CheckCells(seen.most);
    return;
  }
  const auto meetsATrigger = [&](const StepShape& s) {
    return ((triggerMeets >> s.layer) & 1u) && (s.meets & triggerLayers);
  };
  // A shape on a layer no trigger meets is left before its place is worked out.
  for (const auto& [index, c] : deferred_) {
    StepShape& s = solids_[index];
    if (!meetsATrigger(s)) continue;
    const Transform& t = s.object->transform();
    s.center = CenterOf(*c, t);
    s.half = Collider2D::HalfExtents(c->shape, c->radius, c->size, ScaleOf(t));
  }
  deferred_.clear();
  std::size_t kept = 0;
  long long most = 0;
  for (StepShape& s : solids_) {
    if (!meetsATrigger(s)) continue;
    CoverCells(s);
    most = std::max(most, CellsOf(s));
    if (&solids_[kept] != &s) solids_[kept] = s;
    ++kept;
  }
  solids_.resize(kept);
  CheckCells(most);
}

bool PhysicsWorld::GatherShapes() {
  SolidsSeen seen;
  triggers_.clear();
  solids_.clear();
  deferred_.clear();
  const std::size_t n = awake_.size();
  std::size_t awake = 0;  // the shapes that stay in awake_, closed up as the walk goes
  std::uint32_t triggerLayers = 0, triggerMeets = 0;  // the triggers' layers and masks, merged
  // The box of the triggers' cells, their count and the most one covers, kept in locals: the
  // stores into the lists might otherwise reach members, so each would be read back.
  int tx0 = INT_MAX, tx1 = INT_MIN, ty0 = INT_MAX, ty1 = INT_MIN;
  std::size_t covered = 0;
  long long most = 0;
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
      FileSolid(c, seen);
      continue;
    }
    PlaceTrigger(c);
    const StepShape& t = triggers_.back();
    tx0 = std::min(tx0, t.x0), tx1 = std::max(tx1, t.x1);
    ty0 = std::min(ty0, t.y0), ty1 = std::max(ty1, t.y1);
    const long long cells = CellsOf(t);
    most = std::max(most, cells);
    covered += static_cast<std::size_t>(cells);
    triggerLayers |= 1u << c.collisionLayer_;
    triggerMeets |= c.collisionMask_;
  }
  awake_.resize(awake);
  box_ = {tx0, tx1, ty0, ty1, covered, most};
  if (triggers_.empty()) {
    solids_.clear();
    deferred_.clear();
    return false;
  }
  PlaceSolids(triggerLayers, triggerMeets, seen);
  triggersMeet_ = (triggerLayers & triggerMeets) != 0;
  return true;
}

void PhysicsWorld::FileCells() {
  // The box of cells the triggers cover, and how many cells they cover (the walk kept them).
  const int tx0 = box_.x0, tx1 = box_.x1, ty0 = box_.y0, ty1 = box_.y1;
  const std::size_t covered = box_.covered;
  CheckCells(box_.most);
  // The box's cells as buckets when the box is no bigger than the hash would be (give or
  // take): a lookup is then a multiply and an add. The box gets one more column and row, which
  // no trigger covers, so a shape of at most 2 x 2 cells can name all four cells from its
  // first one without asking whether they are in the box.
  const long long boxCells = static_cast<long long>(tx1 - tx0 + 2) * (ty1 - ty0 + 2);
  std::size_t buckets = 16;
  while (buckets < covered * 2) buckets *= 2;
  grid_ = boxCells <= static_cast<long long>(std::max<std::size_t>(buckets * 2, 4096));
  if (grid_) {
    gridX_ = tx0, gridY_ = ty0;
    gridW_ = static_cast<std::uint32_t>(tx1 - tx0 + 2);
    gridH_ = static_cast<std::uint32_t>(ty1 - ty0 + 2);
    buckets = static_cast<std::size_t>(boxCells);
  } else {
    if (bucketCell_.capacity() < buckets) bucketCell_.reserve(buckets + buckets / 4);
    bucketCell_.resize(buckets);
  }
  Zeroed(bucketTriggers_, buckets);
  Zeroed(bucketStart_, buckets + 1);

  // Nearly every shape is smaller than a cell and covers one, two or four: those write their
  // four corner cells and keep the ones they cover (and, for the other shapes, the ones a
  // trigger covers too), with no branch on which: for a shape beside a cell's edge that is a
  // coin toss. Room for the four is made beforehand.
  const std::uint32_t w = gridW_;
  const auto firstBucket = [&](const StepShape& s) {
    return static_cast<std::uint32_t>(s.y0 - gridY_) * w +
           static_cast<std::uint32_t>(s.x0 - gridX_);
  };
  const auto small = [](const StepShape& s) { return (s.x1 - s.x0 <= 1) & (s.y1 - s.y0 <= 1); };
  // Room for four cells a shape up front, so a steady frame does not grow the lists.
  if (triggerCells_.capacity() < 4 * triggers_.size()) triggerCells_.reserve(4 * triggers_.size());
  if (solidCells_.capacity() < 4 * solids_.size()) solidCells_.reserve(4 * solids_.size());
  std::size_t used = 0;
  const auto nt = static_cast<std::uint32_t>(triggers_.size());
  for (std::uint32_t i = 0; i < nt; ++i) {
    const StepShape& t = triggers_[i];
    const std::size_t room = grid_ && small(t) ? 4 : static_cast<std::size_t>(CellsOf(t));
    if (used + room > triggerCells_.size()) triggerCells_.resize(std::max(used + room, 2 * used));
    CellRef* out = triggerCells_.data();
    if (grid_ && small(t)) {
      const std::uint32_t b = firstBucket(t);
      const bool wide = t.x1 > t.x0, tall = t.y1 > t.y0;
      const auto put = [&](std::uint32_t bucket, std::uint32_t entry, bool keep) {
        out[used] = {bucket, entry};
        bucketTriggers_[bucket] += keep;
        used += keep;
      };
      put(b, i | kFirstRow | kFirstColumn, true);
      put(b + 1, i | kFirstRow, wide);
      put(b + w, i | kFirstColumn, tall);
      put(b + w + 1, i, wide & tall);
      continue;
    }
    for (int y = t.y0; y <= t.y1; ++y) {
      const std::uint32_t row = y == t.y0 ? kFirstRow : 0;
      for (int x = t.x0; x <= t.x1; ++x) {
        const std::uint32_t b = AddTriggerCell(x, y);
        ++bucketTriggers_[b];
        out[used++] = {b, i | row | (x == t.x0 ? kFirstColumn : 0)};
      }
    }
  }
  triggerCells_.resize(used);
  used = 0;
  const auto ns = static_cast<std::uint32_t>(solids_.size());
  for (std::uint32_t i = 0; i < ns; ++i) {
    const StepShape& s = solids_[i];
    // Most shapes away from every trigger stop here.
    if (s.x1 < tx0 || s.x0 > tx1 || s.y1 < ty0 || s.y0 > ty1) continue;
    const int x0 = std::max(s.x0, tx0), x1 = std::min(s.x1, tx1);
    const int y0 = std::max(s.y0, ty0), y1 = std::min(s.y1, ty1);
    const auto cells =
        static_cast<std::size_t>(x1 - x0 + 1) * static_cast<std::size_t>(y1 - y0 + 1);
    const bool corners = grid_ && small(s) && x0 == s.x0 && y0 == s.y0;
    const std::size_t room = corners ? 4 : cells;
    if (used + room > solidCells_.size()) solidCells_.resize(std::max(used + room, 2 * used));
    CellRef* out = solidCells_.data();
    if (corners) {
      // A corner past the box's edge falls in its extra column or row, where no trigger is.
      const std::uint32_t b = firstBucket(s);
      const bool wide = s.x1 > s.x0, tall = s.y1 > s.y0;
      const auto put = [&](std::uint32_t bucket, std::uint32_t entry, bool covers) {
        out[used] = {bucket, entry};
        used += covers & (bucketTriggers_[bucket] != 0);
      };
      put(b, i | kFirstRow | kFirstColumn, true);
      put(b + 1, i | kFirstRow, wide);
      put(b + w, i | kFirstColumn, tall);
      put(b + w + 1, i, wide & tall);
      continue;
    }
    for (int y = y0; y <= y1; ++y) {
      const std::uint32_t row = y == s.y0 ? kFirstRow : 0;
      for (int x = x0; x <= x1; ++x) {
        const std::uint32_t b = BucketOf(x, y);
        out[used] = {b, i | row | (x == s.x0 ? kFirstColumn : 0)};
        used += b != kNoBucket;
      }
    }
  }
  solidCells_.resize(used);
  // A counting sort: linear, with no comparison sort of every entry. Running totals make
  // start[b] the end of bucket b; filling from the back, other shapes first, leaves it at the
  // bucket's start with the triggers in front.
  for (const CellRef& r : solidCells_) ++bucketStart_[r.bucket];
  std::uint32_t total = 0;
  for (std::size_t b = 0; b < buckets; ++b) {
    total += bucketStart_[b] + bucketTriggers_[b];
    bucketStart_[b] = total;
  }
  bucketStart_[buckets] = total;
  bucketed_.resize(total);
  for (const CellRef& r : solidCells_) bucketed_[--bucketStart_[r.bucket]] = r.entry;
  for (const CellRef& r : triggerCells_) bucketed_[--bucketStart_[r.bucket]] = r.entry;
}

// One candidate pair of one bucket, `a` a trigger or `b` one (ea and eb their entries): adds
// its key when the two are distinct objects meeting in this cell for the first time, and
// overlap.
[[gnu::always_inline]] inline void PhysicsWorld::TestPair(const StepShape& a, std::uint32_t ea,
                                                          const StepShape& b, std::uint32_t eb) {
  using Shape = Collider2D::Shape;
  const std::uint32_t edges = ea | eb;
  // Every test folded into one flag, with no branch on its parts: in a crowded cell nearly
  // all pairs fail and the branches would be guesses. Shapes sharing several cells meet in
  // each; they count in the first shared one (the corner where both are on their first column
  // and row). Circles (all but a few shapes) take the inline test, the same sums as
  // Collider2D::ShapesOverlap.
  bool hit = (a.object != b.object) & ((edges & kFirstColumn) != 0) & ((edges & kFirstRow) != 0) &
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

void PhysicsWorld::SweepBucket(std::size_t begin, std::size_t solid, std::size_t end) {
  // Sorted by left edge, an entry only meets those that start before its right edge ends.
  // The bound is widened by a hair so rounding can never drop a pair the exact test accepts.
  // Triggers and other shapes are swept apart: two non-triggers never pair, and a crowd of
  // walkers wider than the cell would otherwise meet each other over and over.
  sweep_.clear();
  sweepSolid_.clear();
  std::uint32_t triggerLayers = 0, triggerMeets = 0;
  const auto item = [](const StepShape& s, std::uint32_t entry) {
    const float right = s.center.x + s.half.x;
    return SweepItem{s.center.x - s.half.x, right + (std::fabs(right) + 1.0f) * 1e-5f, entry};
  };
  for (std::size_t k = begin; k < solid; ++k) {
    const StepShape& t = triggers_[bucketed_[k] & kShapeBits];
    triggerLayers |= 1u << t.layer, triggerMeets |= t.meets;
    sweep_.push_back(item(t, bucketed_[k]));
  }
  for (std::size_t k = solid; k < end; ++k) {
    sweepSolid_.push_back(item(solids_[bucketed_[k] & kShapeBits], bucketed_[k]));
  }
  const auto byLeft = [](const SweepItem& l, const SweepItem& r) { return l.left < r.left; };
  std::sort(sweep_.begin(), sweep_.end(), byLeft);
  std::sort(sweepSolid_.begin(), sweepSolid_.end(), byLeft);
  const std::size_t triggers = sweep_.size(), solids = sweepSolid_.size();
  const auto trigger = [&](const SweepItem& s) -> const StepShape& {
    return triggers_[s.entry & kShapeBits];
  };
  const auto other = [&](const SweepItem& s) -> const StepShape& {
    return solids_[s.entry & kShapeBits];
  };
  // A crowd of shots whose layer does not meet itself (a burst leaving one spot) skips the
  // trigger-trigger pass altogether.
  const bool triggersMeet = (triggerLayers & triggerMeets) != 0;
  for (std::size_t i = 0; triggersMeet && i < triggers; ++i) {
    const StepShape& a = trigger(sweep_[i]);
    const float limit = sweep_[i].right;
    for (std::size_t j = i + 1; j < triggers && sweep_[j].left <= limit; ++j) {
      TestPair(a, sweep_[i].entry, trigger(sweep_[j]), sweep_[j].entry);
    }
  }
  // A trigger and another shape meet from the side whose left edge comes first (on a tie, the
  // trigger's), so each pair is tested once.
  std::size_t from = 0;
  for (std::size_t i = 0; i < triggers; ++i) {
    const SweepItem& t = sweep_[i];
    while (from < solids && sweepSolid_[from].left < t.left) ++from;
    for (std::size_t j = from; j < solids && sweepSolid_[j].left <= t.right; ++j) {
      TestPair(trigger(t), t.entry, other(sweepSolid_[j]), sweepSolid_[j].entry);
    }
  }
  from = 0;
  for (std::size_t i = 0; i < solids; ++i) {
    const SweepItem& o = sweepSolid_[i];
    while (from < triggers && sweep_[from].left <= o.left) ++from;
    for (std::size_t j = from; j < triggers && sweep_[j].left <= o.right; ++j) {
      TestPair(trigger(sweep_[j]), sweep_[j].entry, other(o), o.entry);
    }
  }
}

void PhysicsWorld::FindPairsDirectly() {
  SolidsSeen seen;
  triggers_.clear();
  solids_.clear();
  deferred_.clear();
  const std::size_t n = awake_.size();
  std::size_t awake = 0;
  std::uint32_t triggerLayers = 0, triggerMeets = 0;
  long long most = 0;
  for (std::size_t i = 0; i < n; ++i) {
    Collider2D* cp = awake_[i];
    if (!cp || !TakesPart(*cp, awake)) continue;
    if (!cp->isTrigger) {
      FileSolid(*cp, seen);
      continue;
    }
    PlaceTrigger(*cp);
    most = std::max(most, CellsOf(triggers_.back()));
    triggerLayers |= 1u << cp->collisionLayer_;
    triggerMeets |= cp->collisionMask_;
  }
  awake_.resize(awake);
  if (triggers_.empty()) {
    solids_.clear();
    deferred_.clear();
    return;
  }
  CheckCells(most);
  PlaceSolids(triggerLayers, triggerMeets, seen);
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
  if (!GatherShapes()) return;
  FileCells();
  FindPairsInBuckets();
  SortPairs();
}

void PhysicsWorld::FindPairsInBuckets() {
  // Each bucket holds one cell; every two entries of it meet once. Triggers come first in
  // each bucket (see FileCells): a pair needs one.
  const std::size_t buckets = bucketTriggers_.size();
  for (std::size_t b = 0; b < buckets; ++b) {
    const std::uint32_t count = bucketTriggers_[b];
    if (count == 0) continue;
    const std::size_t begin = bucketStart_[b], solid = begin + count, end = bucketStart_[b + 1];
    // Whether any two of the triggers may meet at all (by layer): a crowd of shots, whose
    // layer does not meet itself, only needs testing against the other shapes, and a cell
    // of shots alone (where they leave the turret) not at all.
    bool triggersMeet = false;
    if (triggersMeet_ && count > 1) {
      std::uint32_t layers = 0, meets = 0;
      for (std::size_t i = begin; i < solid; ++i) {
        const StepShape& t = triggers_[bucketed_[i] & kShapeBits];
        layers |= 1u << t.layer, meets |= t.meets;
      }
      triggersMeet = (layers & meets) != 0;
    }
    const std::size_t tests = (triggersMeet ? count * (count - 1) / 2 : 0) + count * (end - solid);
    if (tests == 0) continue;
    if (tests >= kSweepFrom * (kSweepFrom - 1) / 2) {
      // A crowded cell (a spawn point): all-pairs would grow with the square of its count.
      SweepBucket(begin, solid, end);
      continue;
    }
    for (std::size_t i = begin; i < solid; ++i) {
      const std::uint32_t ea = bucketed_[i];
      const StepShape& a = triggers_[ea & kShapeBits];
      if (triggersMeet) {
        for (std::size_t j = i + 1; j < solid; ++j) {
          TestPair(a, ea, triggers_[bucketed_[j] & kShapeBits], bucketed_[j]);
        }
      }
      for (std::size_t j = solid; j < end; ++j) {
        TestPair(a, ea, solids_[bucketed_[j] & kShapeBits], bucketed_[j]);
      }
    }
  }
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
