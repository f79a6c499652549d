#pragma once
// PhysicsWorld: the scene's small 2D physics. Each physics stage moves the velocity-driven
// bodies, finds this frame's overlapping pairs (at least one shape a trigger, both simulated)
// with uniform cells (a plain grid over the box the triggers cover, or a hash of the covered
// cells when that box is sparse), working on dense lists of the stepped shapes, and delivers
// an "enter" event for every pair that did not overlap in the previous frame. A step with a handful
// of shapes (the bot's battle: about ten) skips the hash and tests each trigger against each other
// shape: the same pairs, found with the same cells and the same overlap test. Only shapes whose
// collision layers meet (Collider2D's collisionLayer() and collisionMask()) form pairs: the others
// are not even compared.
//
// Delivery order is fixed: by the trigger's creation, then the other shape's. Each event calls
// OnTriggerEnter2D on the enabled components of the trigger's object (and of the other object,
// when its shape is a trigger too), one after another. A handler may hand objects back to the
// pool or spawn new ones: a shape that stopped being simulated gets no further events this
// frame (even when it is taken out of the pool again by the same handler), and new shapes take
// part from the next frame. An object that was deactivated since the previous step (handed
// back and taken out again) starts afresh: its overlaps give new "enter" events.
#include <cstdint>
#include <vector>

#include "platform/math.hpp"

namespace mf {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Scene;

class PhysicsWorld {
 public:
  /// Cell size of the spatial hash, world units.
  static constexpr float kCellSize = 0.5f;
  /// The most hash cells one shape may cover: 4096 cells, a 32 x 32 world-unit box (the
  /// screen is 9 x 16). A bigger shape is a programmer error and stops the program.
  static constexpr long long kMaxCellsPerShape = 4096;

  /// A step whose list of shapes on shown objects holds at most this many looks for pairs
  /// directly (each trigger against each other shape) instead of through the hash, whose
  /// tables cost more than the tests for so few. The direct search grows with the square of
  /// the count: it was the cheaper one up to 64 shapes spread over the screen and the dearer
  /// one from about 96 (battle_bench's BM_PhysicsStep), so the switch sits below both.
  static constexpr std::size_t kDirectSearchUpTo = 48;

  PhysicsWorld() = default;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The physics stage of a frame (`dt` is the scaled frame time).
  void Step(float dt);

  /// The first shape (in creation order) under `world`, skipping the layer "IgnoreRaycast"
  /// and shapes that are not simulated; nullptr when none.
  Collider2D* OverlapPoint(Vector2 world) const;

  void Register(Collider2D& c);
  void Unregister(Collider2D& c);
  /// `object`, which holds shapes, was just shown (it or a parent): its shapes take part again.
  void ShapesShown(GameObject& object);
  /// `c` was given new layers (Collider2D::SetCollisionLayer): one that meets some takes part.
  void LayersChanged(Collider2D& c);
  void Register(Rigidbody2D& b);
  void Unregister(Rigidbody2D& b);

  const std::vector<Collider2D*>& colliders() const { return colliders_; }
  /// Overlapping pairs found by the last step (for tests and benchmarks).
  std::size_t pairCount() const { return current_.size(); }
  /// Bytes the step keeps between frames for its scratch lists (for tests and benchmarks).
  /// A list that grew for a burst (thousands of shapes on one spot) is given back once a
  /// step needs less than a quarter of it; below kKeptScratchBytes a list is always kept.
  std::size_t scratchBytes() const;
  static constexpr std::size_t kKeptScratchBytes = std::size_t{1} << 20;
  /// For tests and benchmarks: the direct search up to `shapes` instead of kDirectSearchUpTo
  /// (0: always the hash; a huge number: never the hash). Both give the same events.
  void SetDirectSearchUpTo(std::size_t shapes) { directSearchUpTo_ = shapes; }

 private:
  // One simulated shape with its world values and covered cells (x0 to x1, y0 to y1), worked
  // out once per step: the pair search reads only these dense lists, never the scattered
  // objects. The non-triggers wait for the triggers' cells: a pair needs a trigger, so such a
  // shape only enters the cells a trigger covers too.
  struct StepShape {
    Vector2 center;
    Vector2 half;
    const GameObject* object;
    std::uint32_t id;
    std::uint32_t meets;  // the collider's collisionMask
    std::uint8_t layer;   // and its collisionLayer
    std::uint8_t flags;   // kTrigger, kCircle
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
  };
  static constexpr std::uint8_t kTrigger = 1, kCircle = 2;
  // A cell entry is the shape's place in its list (triggers_ or solids_, told apart by where
  // the entry sits in its bucket) and two bits saying whether the cell is the first column or
  // row the shape covers: shapes sharing several cells meet only in the first shared one.
  static constexpr std::uint32_t kFirstColumn = 1u << 30, kFirstRow = 1u << 31;
  static constexpr std::uint32_t kShapeBits = kFirstColumn - 1;
  // An entry on its way to its bucket.
  struct CellRef {
    std::uint32_t bucket;
    std::uint32_t entry;
  };

  void MoveBodies(float dt);
  bool TakesPart(Collider2D& c, std::size_t& awake);
  // What a walk saw of the other shapes it filed: their layers, the mask bits all of them
  // share, and the most cells a placed one covers.
  struct SolidsSeen {
    std::uint32_t layers = 0, sharedMeets = ~0u;
    long long most = 0;
  };
  void FileSolid(const Collider2D& c, SolidsSeen& seen);
  void PlaceTrigger(const Collider2D& c);
  static void CoverCells(StepShape& s);
  /// Drops the non-triggers no trigger's layer meets, and places the others.
  void PlaceSolids(std::uint32_t triggerLayers, std::uint32_t triggerMeets, const SolidsSeen& seen);
  void FindPairsDirectly();
  void TestShapes(const StepShape& trigger, const StepShape& other);
  void TestTriggersByLayer(std::uint32_t layers);
  /// Walks the awake shapes into triggers_ and solids_; false when no trigger takes part.
  bool GatherShapes();
  void FindPairs();
  void FileCells();
  void FindPairsInBuckets();
  void TestPair(const StepShape& a, std::uint32_t ea, const StepShape& b, std::uint32_t eb);
  void SweepBucket(std::size_t begin, std::size_t solid, std::size_t end);
  void SortPairs();
  void DeliverEnters();
  /// The bucket of cell (x, y) when some trigger covers it (one bucket per such cell), else
  /// kNoBucket; AddTriggerCell makes the bucket.
  std::uint32_t BucketOf(int x, int y) const;
  std::uint32_t AddTriggerCell(int x, int y);
  static constexpr std::uint32_t kNoBucket = 0xffffffffu;
  /// A bucket whose all-pairs test would make as many tests as one of this many entries meeting
  /// each other is swept along x instead (only trigger-other pairs count when no two of its
  /// triggers can meet by layer).
  static constexpr std::size_t kSweepFrom = 24;
  struct SweepItem {
    float left, right;  // the entry's x extent (right widened a hair)
    std::uint32_t entry;
  };
  // The cells the triggers cover lie in one box, x from gridX_, gridW_ wide; when that box
  // holds few cells for the entries (shots spread over the screen, the stress scene at any
  // size), a cell's bucket is its place in the box. Otherwise (a few shapes far apart) the
  // buckets are an open-addressed hash of the covered cells.
  struct TriggerBox {
    int x0, x1, y0, y1;   // the cells all triggers fall in
    std::size_t covered;  // how many cells they cover
    long long most;       // the most one of them covers
  };
  TriggerBox box_{};
  bool grid_ = false;
  int gridX_ = 0, gridY_ = 0;
  std::uint32_t gridW_ = 0, gridH_ = 0;

  void Compact();
  void TrimScratch();
  // Asks the cache for the object and body of `c` (see the step's loops).
  static void FetchPointees(const Collider2D& c);
  void Wake(Collider2D& c);
  std::vector<Collider2D*> colliders_;  // creation order; holes are nullptr until compacted
  // The shapes whose objects were shown when last seen, in no set order (the pairs are sorted
  // before delivery): the step walks these, not the pooled shots and foes waiting hidden, nor
  // the board's slots, which meet no layer. A shape leaves when the step finds its object
  // hidden or its mask empty, and comes back through ShapesShown or LayersChanged. Holes are
  // nullptr until the next step.
  std::vector<Collider2D*> awake_;
  std::vector<Rigidbody2D*> bodies_;  // holes are nullptr until compacted
  bool dirty_ = false;                // holes to compact
  std::size_t directSearchUpTo_ = kDirectSearchUpTo;
  bool triggersMeet_ = false;  // some trigger meets some trigger's layer (this step)
  // Scratch kept between frames so a steady frame does not allocate.
  std::vector<StepShape> triggers_;  // every simulated trigger
  std::vector<StepShape> solids_;    // every other simulated shape
  std::vector<std::pair<std::uint32_t, const Collider2D*>> deferred_;  // solids_ under a parent
  std::vector<StepShape> grouped_;             // triggers grouped by layer (the direct path)
  std::vector<CellRef> triggerCells_;          // every covered cell of every trigger
  std::vector<CellRef> solidCells_;            // other shapes' cells that a trigger covers too
  std::vector<std::uint32_t> bucketed_;        // both, grouped by bucket, triggers first
  std::vector<std::uint32_t> bucketStart_;     // counting-sort offsets, one per bucket and one
  std::vector<std::uint32_t> bucketTriggers_;  // how many triggers each bucket holds
  std::vector<std::uint64_t> bucketCell_;      // the cell each used bucket holds (the hash)
  std::vector<SweepItem> sweep_;               // one crowded bucket's triggers, by left edge
  std::vector<SweepItem> sweepSolid_;          // and its other shapes
  std::vector<std::uint64_t> sortScratch_;     // radix sort of a burst of pairs
  std::vector<std::uint32_t> radixCount_;
  std::vector<std::uint64_t> current_;   // sorted pair keys of this frame
  std::vector<std::uint64_t> previous_;  // of the last frame
  std::vector<std::uint64_t> entered_;
  // By collider id, side by side so the pass over last frame's pairs reads no shape: the
  // shape was handed back and taken out again since the step before (its old overlaps belong
  // to an earlier life).
  std::vector<std::uint8_t> restarted_;
  std::vector<Collider2D*> byId_;  // collider id -> collider (nullptr once gone)
};

}  // namespace mf
