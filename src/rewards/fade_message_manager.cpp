#include "rewards/fade_message_manager.hpp"

#include <algorithm>
#include <cmath>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/rect_transform.hpp"
#include "platform/scene.hpp"
#include "platform/text.hpp"

namespace mf {

namespace {
// A message ends in the frame in which its second is up, as a wait of 1 s would end; the slack
// keeps whole seconds over 1/60 s frames from falling a hair short.
constexpr double kTimeSlack = 1e-6;
// Places tried above a crowded point before giving up and taking the last one.
constexpr int kPlacesTried = 8;
constexpr float kGap = 2;  // canvas pixels between two stacked messages

constexpr double kCell = 64;  // canvas pixels; about a message's height, half its width

// The grid's columns, in cells: the canvas (720 pixels, 12 cells) with room either side for
// messages over points off the screen. Its rows wrap round: a rectangle and one 64 rows (4096
// pixels) away share cells, which costs a test, never a miss.
constexpr int kGridLeft = -8, kGridColumns = 28;
constexpr long long kGridRows = 64;
// Canvas pixels a filed rectangle may drift from where it was filed before it is filed again;
// its cells are widened by this much.
constexpr double kDrift = 1;
// Centres farther out than this are tested by every placement (cell numbers stay in range).
constexpr double kFar = 1e6;

long long FloorOf(double v) {
  return static_cast<long long>(std::floor(v));
}
std::size_t CellIndex(int x, long long y) {
  const long long row = ((y % kGridRows) + kGridRows) % kGridRows;
  return static_cast<std::size_t>(row) * kGridColumns + static_cast<std::size_t>(x - kGridLeft);
}

bool Overlap(Vector2 a, Vector2 aSize, Vector2 b, Vector2 bSize) {
  return std::fabs(a.x - b.x) * 2 < aSize.x + bSize.x &&
         std::fabs(a.y - b.y) * 2 < aSize.y + bSize.y;
}
bool Far(Vector2 center) {
  return !(std::fabs(center.x) < kFar && std::fabs(center.y) < kFar);  // a NaN is far
}
void EraseOne(std::vector<std::uint32_t>& list, std::uint32_t value) {
  const auto it = std::find(list.begin(), list.end(), value);
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}
}  // namespace

void FadeMessageManager::Awake() {
  Instance = this;
}

void FadeMessageManager::ShowMessage(std::string Message, Vector3 Pos) {
  const Camera* camera = scene().mainCamera();
  const Vector3 screen = camera ? camera->WorldToScreenPoint(Pos) : Pos;
  // Show never waits, so where a routine could start it is run as a plain call: a routine's
  // frame and its entry cost more than placing the number. Elsewhere StartRoutine says why not.
  if (!CanStartRoutines()) {
    StartRoutine(Show(std::move(Message), screen));
    return;
  }
  Place(std::move(Message), screen);
}

double FadeMessageManager::Risen() const {
  return static_cast<double>(kRisePixels) * engine().time.time;
}

std::uint32_t FadeMessageManager::AddRect(Vector2 center, Vector2 size,
                                          const Ref<GameObject>& object) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(rects_.size());
    rects_.emplace_back();
    boxes_.push_back({});
  }
  Box& box = boxes_[index];
  box.center = center;
  box.size = size;
  box.seenLook = look_;
  box.onScreen = true;
  box.frozen = false;
  rects_[index] = Rect{object, 0, 0, 0, -1, 0, -1, Filing::None};
  FileRect(index);
  return index;
}

void FadeMessageManager::DropRect(std::uint32_t index) {
  if (index == kNoRect) return;
  UnfileRect(index);
  rects_[index].object.reset();
  free_.push_back(index);
}

void FadeMessageManager::FileRect(std::uint32_t index) {
  Rect& r = rects_[index];
  const Box& box = boxes_[index];
  r.filing = Filing::None;
  // One of no size (or not a number) overlaps nothing.
  if (!(box.size.x > 0 && box.size.y > 0)) return;
  if (box.frozen || Far(box.center)) {
    r.filing = Filing::Apart;
    apart_.push_back(index);
    return;
  }
  if (grid_.empty()) grid_.resize(static_cast<std::size_t>(kGridColumns * kGridRows));
  const double halfX = box.size.x * 0.5, halfY = box.size.y * 0.5;
  r.filedX = box.center.x;
  r.filedY = box.center.y + Risen();
  r.x0 = static_cast<int>(FloorOf((r.filedX - halfX - kDrift) / kCell));
  r.x1 = static_cast<int>(FloorOf((r.filedX + halfX + kDrift) / kCell));
  r.y0 = FloorOf((r.filedY - halfY - kDrift) / kCell);
  r.y1 = FloorOf((r.filedY + halfY + kDrift) / kCell);
  if (r.x0 < kGridLeft || r.x1 >= kGridLeft + kGridColumns || r.y1 - r.y0 >= kGridRows) {
    r.filing = Filing::Apart;
    apart_.push_back(index);
    return;
  }
  r.filing = Filing::Grid;
  for (long long y = r.y0; y <= r.y1; ++y) {
    const Entry e{index,
                  box.filing,
                  static_cast<float>(r.filedX),
                  static_cast<float>(r.filedY - static_cast<double>(y) * kCell),
                  static_cast<float>(halfX),
                  static_cast<float>(halfY)};
    for (int x = r.x0; x <= r.x1; ++x) grid_[CellIndex(x, y)].entries.push_back(e);
  }
}

void FadeMessageManager::Trim(Cell& cell) {
  std::vector<Entry>& e = cell.entries;
  while (cell.head < e.size() && boxes_[e[cell.head].rect].filing != e[cell.head].filing) {
    ++cell.head;
  }
  if (cell.head == e.size()) {
    e.clear();
    cell.head = 0;
  } else if (cell.head >= 16 && cell.head * 2 >= e.size()) {
    e.erase(e.begin(), e.begin() + cell.head);
    cell.head = 0;
  }
}

void FadeMessageManager::UnfileRect(std::uint32_t index) {
  Rect& r = rects_[index];
  if (r.filing == Filing::Apart) EraseOne(apart_, index);
  ++boxes_[index].filing;  // its entries in the cells are stale from now on
  if (r.filing == Filing::Grid) {
    for (long long y = r.y0; y <= r.y1; ++y) {
      for (int x = r.x0; x <= r.x1; ++x) Trim(grid_[CellIndex(x, y)]);
    }
  }
  r.filing = Filing::None;
}

bool FadeMessageManager::InTheWay(std::uint32_t index, Vector2 center, Vector2 size) {
  Box& box = boxes_[index];
  if (box.frozen && box.seenLook != look_) {
    // Left by a stopped pass: read where it is now, as each look does.
    const Ref<GameObject>& object = rects_[index].object;
    box.seenLook = look_;
    box.onScreen = object && !object->removalPending();
    const RectTransform* rect = box.onScreen ? object->GetComponent<RectTransform>() : nullptr;
    box.center = rect ? rect->center() : Vector2{};
    box.size = rect ? rect->scaledSize() : Vector2{-1, 0};
  }
  if (!Overlap(center, size, box.center, box.size)) return false;
  // Whether it is still on screen is asked only of a rectangle in the way, once a look:
  // reading every message's object would cost more than the placing.
  if (box.seenLook != look_) {
    const Ref<GameObject>& object = rects_[index].object;
    box.seenLook = look_;
    box.onScreen = object && !object->removalPending();
  }
  return box.onScreen;
}

bool FadeMessageManager::Taken(Vector2 center, Vector2 size) {
  if (placedFrame_ != engine().time.frameCount) {
    // A new look: what is on screen is read again.
    placedFrame_ = engine().time.frameCount;
    ++look_;
  }
  if (Far(center)) {
    for (std::uint32_t i = 0; i < rects_.size(); ++i) {
      if (rects_[i].filing != Filing::None && InTheWay(i, center, size)) return true;
    }
    return false;
  }
  for (std::size_t k = 0; k < apart_.size(); ++k) {
    if (InTheWay(apart_[k], center, size)) return true;
  }
  if (grid_.empty()) return false;
  const double halfX = size.x * 0.5, halfY = size.y * 0.5;
  const double risenY = center.y + Risen();
  const int x0 =
      static_cast<int>(std::max<long long>(FloorOf((center.x - halfX) / kCell), kGridLeft));
  const int x1 = static_cast<int>(
      std::min<long long>(FloorOf((center.x + halfX) / kCell), kGridLeft + kGridColumns - 1));
  const long long y0 = FloorOf((risenY - halfY) / kCell);
  const long long y1 = std::min(FloorOf((risenY + halfY) / kCell), y0 + kGridRows - 1);
  // A rectangle in the grid stands within these of where it was filed (in rising
  // coordinates): half of kDrift, a pixel for the rounding of the floats, and in y what the
  // grid rose since the pass last moved it (none moved yet: every entry is read).
  const float slackX = static_cast<float>(kDrift);
  const float slackY = static_cast<float>(kDrift + (Risen() - movedRisen_));
  for (long long y = y0; y <= y1; ++y) {
    const float yInRow = static_cast<float>(risenY - static_cast<double>(y) * kCell);
    for (int x = x0; x <= x1; ++x) {
      // Newest first: a crowd of hits on one spot is blocked by the numbers just made there.
      const Cell& cell = grid_[CellIndex(x, y)];
      for (std::size_t k = cell.entries.size(); k-- > cell.head;) {
        const Entry& e = cell.entries[k];
        if (!(std::fabs(center.x - e.x) < size.x * 0.5f + e.halfX + slackX &&
              std::fabs(yInRow - e.yInRow) < size.y * 0.5f + e.halfY + slackY)) {
          continue;  // too far from where it was filed to be in the way (or of another row)
        }
        const Box& box = boxes_[e.rect];
        if (box.filing == e.filing && Overlap(center, size, box.center, box.size) &&
            InTheWay(e.rect, center, size)) {
          return true;
        }
      }
    }
  }
  return false;
}

Vector3 FadeMessageManager::FreePlace(Vector3 at, Vector2 size) {
  Vector3 place = at;
  for (int k = 0; k < kPlacesTried; ++k) {
    // Straight up the first time, then up and alternately right and left, a row higher each
    // time: a crowd of hits on one enemy reads as a small fan of numbers.
    const float side = k == 0 ? 0 : (k % 2 ? 1.0f : -1.0f) * size.x * 0.25f;
    place = {at.x + side, at.y - k * (size.y + kGap), at.z};
    if (!Taken(place.xy(), size)) break;
  }
  return place;
}

Routine FadeMessageManager::Show(std::string Message, Vector3 Pos) {
  Place(std::move(Message), Pos);
  co_return;
}

void FadeMessageManager::Place(std::string Message, Vector3 Pos) {
  if (!MessagePrefab) return;
  const RectTransform* shape = MessagePrefab->prototype().GetComponent<RectTransform>();
  const Vector3 start = FreePlace({Pos.x, Pos.y, 0}, shape ? shape->scaledSize() : Vector2{});
  GameObject& copy = scene().Instantiate(*MessagePrefab, start, 0, UICanvas.get());
  Ref<Text> label = copy.GetComponentInChildren<Text>(true);
  if (label) label->text = std::move(Message);
  if (!passRunning_) {
    // The messages a stopped pass left behind stay where they are: their rectangles no longer
    // rise with the grid.
    ++pass_;
    StartRoutine(MoveMessages());
    for (std::size_t i = head_; i < messages_.size(); ++i) {
      Floating& m = messages_[i];
      if (m.rect == kNoRect || boxes_[m.rect].frozen) continue;
      UnfileRect(m.rect);
      boxes_[m.rect].frozen = true;
      boxes_[m.rect].seenLook = look_ - 1;  // read again at the next test
      FileRect(m.rect);
      NoteFiling(m);
    }
  }
  std::uint32_t rect = kNoRect;
  if (const RectTransform* shape = copy.GetComponent<RectTransform>()) {
    rect = AddRect(shape->center(), shape->scaledSize(), copy);
  }
  messages_.push_back(Floating{copy, label, start.xy(), engine().time.time,
                               label ? label->color.a : 1, pass_, rect, &copy.transform(),
                               label.get()});
  NoteFiling(messages_.back());
}

void FadeMessageManager::NoteFiling(Floating& m) const {
  m.inGrid = m.rect != kNoRect && rects_[m.rect].filing == Filing::Grid;
  if (m.inGrid) {
    m.filedX = rects_[m.rect].filedX;
    m.filedY = rects_[m.rect].filedY;
  }
}

Routine FadeMessageManager::MoveMessages() {
  // However the pass ends (its routine stopped with the manager's), a new message starts a
  // new one.
  struct Running {
    bool& flag;
    ~Running() { flag = false; }
  } running{passRunning_};
  passRunning_ = true;
  for (;;) {
    co_await NextFrame();
    MoveAll();
  }
}

// Inlined into MoveAll's loop: the call alone cost a battle of a few numbers more than it saved.
[[gnu::always_inline]] inline bool FadeMessageManager::MoveOne(Floating& m, double now,
                                                               double risen) {
  if (m.pass != pass_) {
    if (m.object) return true;
    DropRect(m.rect);  // left by an earlier pass, and now gone
    placedFrame_ = kNotLooked;
    return false;
  }
  const double age = now - m.born;
  if (age + kTimeSlack >= kLifeSeconds) {
    // Its second is up (in the frame in which a wait of 1 s would end).
    if (m.object) scene().Destroy(*m.object);
    DropRect(m.rect);
    placedFrame_ = kNotLooked;
    return false;
  }
  if (!m.object) {  // removed by someone else
    DropRect(m.rect);
    placedFrame_ = kNotLooked;
    return false;
  }
  const Vector3 at = m.object->transform().MoveTo(
      {m.start.x, m.start.y - kRisePixels * static_cast<float>(age), 0});
  if (age > 0) placedFrame_ = kNotLooked;  // it moved: the next placement looks again
  if (m.rect != kNoRect) {
    Box& box = boxes_[m.rect];
    box.center = at.xy();
    if (m.inGrid && (std::fabs(box.center.x - m.filedX) > kDrift * 0.5 ||
                     std::fabs(box.center.y + risen - m.filedY) > kDrift * 0.5)) {
      UnfileRect(m.rect);
      FileRect(m.rect);
      NoteFiling(m);
    }
  }
  const float share = static_cast<float>(age / kLifeSeconds);
  const float fade = std::clamp((share - kFadeFrom) / (1 - kFadeFrom), 0.0f, 1.0f);
  // Until it fades its alpha is the one it was made with: the label is left unread.
  if (fade > 0 && m.label) m.label->color.a = m.opaque * (1 - fade);
  return true;
}

void FadeMessageManager::MoveAll() {
  const double now = engine().time.time;
  const double risen = Risen();
  movedRisen_ = risen;
  const std::size_t n = messages_.size();
  // Thousands of messages, each with its object, label and life token somewhere else in
  // memory: asking for them a few messages ahead hides most of the waiting.
  constexpr std::size_t kAhead = 8;
  // The oldest go first, and from the front: the front only moves on (head_), and the list
  // closes up behind a message that goes after one that stays.
  std::size_t kept = head_;
  for (std::size_t i = head_; i < n; ++i) {
    if (i + kAhead < n) {
      const Floating& ahead = messages_[i + kAhead];
      __builtin_prefetch(ahead.object.life().get());
      __builtin_prefetch(ahead.transformAt, 1);
      // The label is written only once it fades.
      if (now - ahead.born > kFadeFrom * kLifeSeconds - 0.05) __builtin_prefetch(ahead.labelAt, 1);
    }
    Floating& m = messages_[i];
    if (MoveOne(m, now, risen)) {
      if (kept != i) messages_[kept] = std::move(m);
      ++kept;
    } else if (kept == head_) {
      m.object.reset();
      m.label.reset();
      kept = ++head_;
    }
  }
  messages_.resize(kept);
  if (head_ == messages_.size()) {
    messages_.clear();
    head_ = 0;
  } else if (head_ >= 256 && head_ * 2 >= messages_.size()) {
    messages_.erase(messages_.begin(), messages_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
}

}  // namespace mf
