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

constexpr float kCell = 64;  // canvas pixels; about a message's height, half its width

// The grid's window, in cells: the canvas (720 x 1280, 12 x 20 cells) with room around it for
// messages pushed above the top or made over points off the screen.
constexpr int kGridLeft = -8, kGridColumns = 28;
constexpr int kGridTop = -16, kGridRows = 44;

// The cell range of a rectangle, and whether it lies inside the window. A rectangle not a
// number, or far out, is outside.
struct Cells {
  int x0, x1, y0, y1;
  bool inside;
};
Cells CellsOf(Vector2 center, Vector2 half) {
  const float left = (center.x - half.x) / kCell, right = (center.x + half.x) / kCell;
  const float top = (center.y - half.y) / kCell, bottom = (center.y + half.y) / kCell;
  const bool inside = left >= kGridLeft && right < kGridLeft + kGridColumns && top >= kGridTop &&
                      bottom < kGridTop + kGridRows;
  if (!inside) return {0, -1, 0, -1, false};
  return {static_cast<int>(std::floor(left)), static_cast<int>(std::floor(right)),
          static_cast<int>(std::floor(top)), static_cast<int>(std::floor(bottom)), true};
}
std::size_t CellIndex(int x, int y) {
  return static_cast<std::size_t>(y - kGridTop) * kGridColumns +
         static_cast<std::size_t>(x - kGridLeft);
}

bool Overlap(Vector2 a, Vector2 aSize, Vector2 b, Vector2 bSize) {
  return std::fabs(a.x - b.x) * 2 < aSize.x + bSize.x &&
         std::fabs(a.y - b.y) * 2 < aSize.y + bSize.y;
}
}  // namespace

void FadeMessageManager::Awake() {
  Instance = this;
}

void FadeMessageManager::ShowMessage(std::string Message, Vector3 Pos) {
  const Camera* camera = scene().mainCamera();
  const Vector3 screen = camera ? camera->WorldToScreenPoint(Pos) : Pos;
  StartRoutine(Show(std::move(Message), screen));
}

void FadeMessageManager::LookAtScreen() {
  if (placedFrame_ == engine().time.frameCount) return;  // nothing moved since
  placedFrame_ = engine().time.frameCount;
  if (grid_.empty()) grid_.resize(static_cast<std::size_t>(kGridColumns) * kGridRows);
  placed_.clear();
  for (std::vector<std::uint32_t>& filed : grid_) filed.clear();
  apart_.clear();
  for (Floating& m : messages_) {
    if (!m.object || m.object->removalPending()) continue;
    if (m.pass != pass_ || !passRunning_) {
      // Left by an earlier pass: where it is now, as a message of the running pass is where
      // the pass put it.
      const RectTransform* rect = m.object->GetComponent<RectTransform>();
      m.rect = rect ? Placed{rect->center(), rect->scaledSize()} : Placed{{}, {-1, 0}};
    }
    placed_.push_back(m.rect);
    File(static_cast<std::uint32_t>(placed_.size() - 1));
  }
}

void FadeMessageManager::File(std::uint32_t index) {
  const Placed& p = placed_[index];
  // Two rectangles that overlap share a point, and so a cell: each is filed under every cell
  // its edges reach. One of no size (or not a number) overlaps nothing.
  if (!(p.size.x > 0 && p.size.y > 0)) return;
  if (grid_.empty()) grid_.resize(static_cast<std::size_t>(kGridColumns) * kGridRows);
  const Cells c = CellsOf(p.center, p.size * 0.5f);
  if (!c.inside) {
    apart_.push_back(index);
    return;
  }
  for (int y = c.y0; y <= c.y1; ++y) {
    for (int x = c.x0; x <= c.x1; ++x) grid_[CellIndex(x, y)].push_back(index);
  }
}

bool FadeMessageManager::Taken(Vector2 center, Vector2 size) const {
  const Cells c = CellsOf(center, size * 0.5f);
  if (!c.inside) {
    return std::any_of(placed_.begin(), placed_.end(),
                       [&](const Placed& m) { return Overlap(center, size, m.center, m.size); });
  }
  for (std::uint32_t i : apart_) {
    if (Overlap(center, size, placed_[i].center, placed_[i].size)) return true;
  }
  for (int y = c.y0; y <= c.y1; ++y) {
    for (int x = c.x0; x <= c.x1; ++x) {
      for (std::uint32_t i : grid_[CellIndex(x, y)]) {
        if (Overlap(center, size, placed_[i].center, placed_[i].size)) return true;
      }
    }
  }
  return false;
}

Vector3 FadeMessageManager::FreePlace(Vector3 at, Vector2 size) {
  LookAtScreen();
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
  if (!MessagePrefab) co_return;
  const RectTransform* shape = MessagePrefab->prototype().GetComponent<RectTransform>();
  const Vector3 start = FreePlace({Pos.x, Pos.y, 0}, shape ? shape->scaledSize() : Vector2{});
  GameObject& copy = scene().Instantiate(*MessagePrefab, start, 0, UICanvas.get());
  Ref<Text> label = copy.GetComponentInChildren<Text>(true);
  if (label) label->text = std::move(Message);
  if (!passRunning_) {
    // The messages a stopped pass left behind stay where they are.
    ++pass_;
    StartRoutine(MoveMessages());
  }
  Floating& m = messages_.emplace_back(Floating{copy,
                                                label,
                                                start.xy(),
                                                engine().time.time,
                                                label ? label->color.a : 1,
                                                pass_,
                                                {{}, {-1, 0}}});
  if (const RectTransform* rect = copy.GetComponent<RectTransform>()) {
    m.rect = {rect->center(), rect->scaledSize()};
  }
  placed_.push_back(m.rect);
  File(static_cast<std::uint32_t>(placed_.size() - 1));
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

void FadeMessageManager::MoveAll() {
  const double now = engine().time.time;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < messages_.size(); ++i) {
    Floating& m = messages_[i];
    if (m.pass == pass_) {
      const double age = now - m.born;
      if (age + kTimeSlack >= kLifeSeconds) {
        // Its second is up (in the frame in which a wait of 1 s would end).
        if (m.object) scene().Destroy(*m.object);
        placedFrame_ = kNotLooked;
        continue;
      }
      if (!m.object) continue;  // removed by someone else
      Transform& t = m.object->transform();
      t.SetPosition({m.start.x, m.start.y - kRisePixels * static_cast<float>(age), 0});
      if (age > 0) placedFrame_ = kNotLooked;  // it moved: the next placement looks again
      if (m.rect.size.x >= 0) m.rect.center = t.position().xy();
      if (m.label) {
        const float share = static_cast<float>(age / kLifeSeconds);
        const float fade = std::clamp((share - kFadeFrom) / (1 - kFadeFrom), 0.0f, 1.0f);
        m.label->color.a = m.opaque * (1 - fade);
      }
    } else if (!m.object) {
      continue;  // left by an earlier pass, and now gone
    }
    if (kept != i) messages_[kept] = std::move(m);
    ++kept;
  }
  messages_.resize(kept);
}

}  // namespace mf
