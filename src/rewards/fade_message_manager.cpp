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

int CellOf(float x) {
  return static_cast<int>(std::floor(x / kCell));
}
// A rectangle over more cells than this (or off the canvas by far) is looked at apart.
constexpr float kMostCellsAcross = 16;
bool Gridded(Vector2 center, Vector2 half) {
  constexpr float kFar = 1e6f;  // canvas pixels: cell numbers stay far inside an int
  return std::fabs(center.x) < kFar && std::fabs(center.y) < kFar &&
         half.x < kMostCellsAcross * kCell && half.y < kMostCellsAcross * kCell;
}
std::uint64_t CellKey(int x, int y) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
         static_cast<std::uint32_t>(y);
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
  std::erase_if(onScreen_, [](const Ref<GameObject>& m) { return !m || m->removalPending(); });
  placed_.clear();
  for (auto& [cell, filed] : grid_) filed.clear();
  apart_.clear();
  for (const Ref<GameObject>& m : onScreen_) {
    const RectTransform* rect = m->GetComponent<RectTransform>();
    // A message without a rectangle is in nobody's way.
    placed_.push_back(rect ? Placed{rect->center(), rect->scaledSize()} : Placed{{}, {-1e30f, 0}});
    File(static_cast<std::uint32_t>(placed_.size() - 1));
  }
}

void FadeMessageManager::File(std::uint32_t index) {
  const Placed& p = placed_[index];
  // Two rectangles that overlap share a point, and so a cell: each is filed under every cell
  // its edges reach. One of no size (or not a number) overlaps nothing.
  if (!(p.size.x > 0 && p.size.y > 0)) return;
  const Vector2 half = p.size * 0.5f;
  if (!Gridded(p.center, half)) {
    apart_.push_back(index);
    return;
  }
  for (int x = CellOf(p.center.x - half.x); x <= CellOf(p.center.x + half.x); ++x) {
    for (int y = CellOf(p.center.y - half.y); y <= CellOf(p.center.y + half.y); ++y)
      grid_[CellKey(x, y)].push_back(index);
  }
}

bool FadeMessageManager::Taken(Vector2 center, Vector2 size) const {
  const Vector2 half = size * 0.5f;
  if (!Gridded(center, half)) {
    return std::any_of(placed_.begin(), placed_.end(),
                       [&](const Placed& m) { return Overlap(center, size, m.center, m.size); });
  }
  for (std::uint32_t i : apart_) {
    if (Overlap(center, size, placed_[i].center, placed_[i].size)) return true;
  }
  for (int x = CellOf(center.x - half.x); x <= CellOf(center.x + half.x); ++x) {
    for (int y = CellOf(center.y - half.y); y <= CellOf(center.y + half.y); ++y) {
      const auto it = grid_.find(CellKey(x, y));
      if (it == grid_.end()) continue;
      for (std::uint32_t i : it->second) {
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
  const float opaque = label ? label->color.a : 1;
  Ref<GameObject> made = copy;
  onScreen_.push_back(made);
  if (const RectTransform* rect = copy.GetComponent<RectTransform>()) {
    placed_.push_back({rect->center(), rect->scaledSize()});
  } else {
    placed_.push_back({{}, {-1e30f, 0}});
  }
  File(static_cast<std::uint32_t>(placed_.size() - 1));

  const double born = engine().time.time;
  for (;;) {
    const double age = engine().time.time - born;
    if (age + kTimeSlack >= kLifeSeconds) break;
    if (!made) co_return;
    const float share = static_cast<float>(age / kLifeSeconds);
    made->transform().SetPosition({start.x, start.y - kRisePixels * static_cast<float>(age), 0});
    if (age > 0) placedFrame_ = kNotLooked;  // it moved: the next placement looks again
    if (label) {
      const float fade = std::clamp((share - kFadeFrom) / (1 - kFadeFrom), 0.0f, 1.0f);
      label->color.a = opaque * (1 - fade);
    }
    co_await NextFrame();
  }
  if (made) scene().Destroy(*made);
  placedFrame_ = kNotLooked;
}

}  // namespace mf
