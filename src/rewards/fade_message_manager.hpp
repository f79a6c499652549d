#pragma once
// FadeMessageManager: short texts floated over a point of the battlefield (the damage numbers)
// for 1 s of game time. Every call makes its own copy of MessagePrefab under UICanvas; any
// number may show at once. One pass of the manager moves them all each frame.
//
// A message rises at a steady kRisePixels a second and fades out over the last part of its
// life (from kFadeFrom on). Messages never cover each other: a new one whose rectangle would
// meet a message still on screen is moved up (a little to one side, then the other) until it
// meets none. All rise at the same speed, so messages placed apart stay apart.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"
#include "platform/template.hpp"

namespace mf {

class Text;

class FadeMessageManager : public Component {
 public:
  /// Game seconds a message stays.
  static constexpr double kLifeSeconds = 1.0;
  /// Canvas pixels a message rises per game second.
  static constexpr float kRisePixels = 60;
  /// Share of the life after which the message fades, reaching transparent at its end.
  static constexpr float kFadeFrom = 0.4f;

  static inline Ref<FadeMessageManager> Instance;
  /// Parent of every message copy (the canvas root).
  Ref<GameObject> UICanvas;
  /// One message; it or one of its children carries a Text.
  Template* MessagePrefab = nullptr;

  void Awake() override;

  /// Floats `Message` over the world point `Pos` (through the main camera); returns at once.
  void ShowMessage(std::string Message, Vector3 Pos);
  /// Makes the copy at the canvas point `Pos` (or the nearest free place above it) and sets its
  /// first Text, then hands it to the manager's one pass over all messages, which lets it rise
  /// and fade for 1 s of game time and removes it. (Thousands are on screen in a big fight: one
  /// routine each, woken every frame, cost more than the moving itself.)
  Routine Show(std::string Message, Vector3 Pos);

 private:
  // Show's work, which never waits.
  void Place(std::string Message, Vector3 Pos);
  // Where a message of `size` wanting to stand at `at` meets no message on screen.
  Vector3 FreePlace(Vector3 at, Vector2 size);
  // A message on screen. The pass that moves it belongs to the manager's routines: once they
  // end (the manager hidden, or its routines stopped), the messages it moved stay where they
  // are, in the way of new ones, and a new pass moves only the messages made after it began.
  struct Floating {
    Ref<GameObject> object;
    Ref<Text> label;
    Vector2 start;
    double born;
    float opaque;        // the label's alpha as made
    unsigned pass;       // the run of the pass that moves it
    std::uint32_t rect;  // its rectangle in rects_, or kNoRect
    // Where the pass will write, fetched into the cache a few messages ahead: addresses only,
    // never read through (the objects behind them may be gone).
    const void* transformAt;
    const void* labelAt;
    // Where its rectangle was filed in the grid (a copy of its Rect's, read here each frame
    // without a look into rects_), and whether it is filed there at all.
    bool inGrid = false;
    double filedX = 0, filedY = 0;
  };
  // Copies the filing of m's rectangle into m.
  void NoteFiling(Floating& m) const;
  // One frame's moves of every message, in the order they were made, in the routine stage
  // (where each message's own routine would have moved it).
  Routine MoveMessages();
  void MoveAll();
  // Moves one message of the list; false when it has gone.
  bool MoveOne(Floating& m, double now, double risen);

  // The rectangles in the way of new messages, each filed in a grid that rises with the
  // messages (kRisePixels a second), so a message of the running pass stays in its cells for
  // its whole life: filing is done once per message, not once per frame. The grid only picks
  // the rectangles near a place; whether one is in the way is decided by its rectangle as the
  // pass last left it. The pass sets world positions, so a rectangle keeps its rising place
  // on any canvas up to rounding; one that drifts from it by more than half of kDrift is filed
  // again all the same.
  static constexpr std::uint32_t kNoRect = 0xffffffffu;
  enum class Filing : std::uint8_t { None, Grid, Apart };
  // What every test reads, side by side; the rest of a rectangle lies apart in Rect.
  struct Box {
    Vector2 center;  // canvas pixels, as the object's RectTransform gives it
    Vector2 size;
    std::uint32_t filing;    // changes each time it leaves its cells: older entries are stale
    std::uint32_t seenLook;  // the look in which onScreen (and a frozen one's place) was read
    bool onScreen;
    bool frozen;  // left by a stopped pass: read again from its object, tested by every place
  };
  struct Rect {
    Ref<GameObject> object;
    double filedX, filedY;  // the centre in rising coordinates when filed
    int x0, x1;             // the grid cells it is filed under
    long long y0, y1;
    Filing filing;
  };
  // A cell's rectangles in the order they were filed. Messages go in the order they came, so
  // the stale entries gather at the front, where they are passed over and trimmed.
  // Each keeps where its rectangle was filed (x, and y above the bottom of the entry's row)
  // and its half size: a test passes over an entry that cannot be in the way without reading
  // its Box, which lies elsewhere in memory.
  struct Entry {
    std::uint32_t rect;
    std::uint32_t filing;
    float x, yInRow;
    float halfX, halfY;
  };
  struct Cell {
    std::vector<Entry> entries;
    std::uint32_t head = 0;  // entries before it are stale
  };
  std::uint32_t AddRect(Vector2 center, Vector2 size, const Ref<GameObject>& object);
  void DropRect(std::uint32_t index);
  void FileRect(std::uint32_t index);
  void UnfileRect(std::uint32_t index);
  // How far the grid has risen by now, canvas pixels.
  double Risen() const;
  // Trims the stale entries at the front of the cell.
  void Trim(Cell& cell);
  // rects_[index] overlaps the rectangle of `size` at `center`, and its message is on screen.
  bool InTheWay(std::uint32_t index, Vector2 center, Vector2 size);
  // Some rectangle in the way of one of `size` at `center`.
  bool Taken(Vector2 center, Vector2 size);

  std::vector<Floating> messages_;  // in the order they were made, from head_ on
  std::size_t head_ = 0;            // the messages before it have gone
  unsigned pass_ = 0;               // the pass running now, or the last one
  bool passRunning_ = false;
  std::vector<Box> boxes_;            // by a number kept for the message's life
  std::vector<Rect> rects_;           // by the same number
  std::vector<std::uint32_t> free_;   // numbers free for reuse
  std::vector<Cell> grid_;            // columns x rows, the rows wrapping round
  std::vector<std::uint32_t> apart_;  // rectangles out of the grid's columns, or frozen
  // A look: what is on screen is read again at the first placement after any message moved
  // or went (placedFrame_ is then kNotLooked), at most once a frame.
  static constexpr unsigned long long kNotLooked = ~0ull;
  unsigned long long placedFrame_ = kNotLooked;
  std::uint32_t look_ = 1;
  // How far the grid had risen when the pass last moved the messages: a message in the grid
  // stands within half of kDrift of where it was filed, less what the grid rose since.
  double movedRisen_ = -std::numeric_limits<double>::infinity();
};

}  // namespace mf
