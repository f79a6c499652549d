#include "platform/focus_navigator.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/button.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/focus_key_handler.hpp"
#include "platform/game_object.hpp"
#include "platform/rect_transform.hpp"
#include "platform/scene.hpp"
#include "platform/slider.hpp"
#include "platform/ui_control.hpp"
#include "platform/ui_system.hpp"

namespace mf {

namespace {

Vector2 CenterOf(const ScreenRect& r) {
  return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

bool IsNavigation(KeyCode key) {
  return key == KeyCode::Up || key == KeyCode::Down || key == KeyCode::Left ||
         key == KeyCode::Right || key == KeyCode::Tab || key == KeyCode::BackTab;
}

// The control of `object` that a press would reach, if it is one the focus may rest on.
UiControl* FocusableControl(const GameObject& object) {
  for (const auto& c : object.components()) {
    auto* control = dynamic_cast<UiControl*>(c.get());
    if (control && !control->isDialog() && control->takesPointer() && control->enabled &&
        control->interactable)
      return control;
  }
  return nullptr;
}

bool IsUsable(const UiControl* control) {
  return control && control->enabled && control->interactable &&
         control->gameObject().activeInHierarchy();
}

// Rows top to bottom, each left to right: a stop joins a row while its centre is within half
// the height of the row's first stop.
std::vector<FocusNavigator::Stop> ReadingOrder(std::vector<FocusNavigator::Stop> stops) {
  std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) {
    return CenterOf(a.rect).y < CenterOf(b.rect).y;
  });
  for (std::size_t row = 0; row < stops.size();) {
    const float top = CenterOf(stops[row].rect).y, reach = stops[row].rect.h * 0.5f;
    std::size_t end = row + 1;
    while (end < stops.size() && CenterOf(stops[end].rect).y - top <= reach) ++end;
    std::stable_sort(stops.begin() + static_cast<std::ptrdiff_t>(row),
                     stops.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const auto& a, const auto& b) { return a.rect.x < b.rect.x; });
    row = end;
  }
  return stops;
}

}  // namespace

// --- stops ---

std::optional<ScreenRect> FocusNavigator::RectOf(const GameObject& object) const {
  if (const RectTransform* r = object.GetComponent<RectTransform>(); r && !r->worldSpace) {
    const Vector2 c = r->center(), size = r->scaledSize();
    return ScreenRect{c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
  }
  const Collider2D* shape = object.GetComponent<Collider2D>();
  const Camera* camera = scene_->mainCamera();
  if (!shape || !camera) return std::nullopt;
  const Vector2 c = shape->worldCenter(), half = shape->worldHalfExtents();
  const Vector2 a = camera->WorldToScreenPoint(Vector3(c.x - half.x, c.y + half.y, 0)).xy();
  const Vector2 b = camera->WorldToScreenPoint(Vector3(c.x + half.x, c.y - half.y, 0)).xy();
  return ScreenRect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                    std::fabs(b.y - a.y)};
}

std::vector<FocusNavigator::Stop> FocusNavigator::Stops() const {
  std::vector<Stop> out;
  const Dialog* dialog = ui_->shownDialog();
  const FocusKeyHandler* holder = dialog ? nullptr : Holder();
  auto add = [&](GameObject& object) {
    if (holder && !holder->AcceptsStop(object)) return;
    if (std::optional<ScreenRect> rect = RectOf(object); rect && !rect->empty())
      out.push_back({&object, *rect});
  };
  for (UiControl* c : ui_->controls()) {
    GameObject& object = c->gameObject();
    if (FocusableControl(object) != c || !object.activeInHierarchy()) continue;
    if (dialog && !object.transform().IsChildOf(dialog->gameObject())) continue;
    add(object);
  }
  if (dialog) return out;
  for (const auto& o : scene_->objects()) {
    if (!o->activeInHierarchy() || o->layer == "IgnoreRaycast") continue;
    const Collider2D* shape = o->GetComponent<Collider2D>();
    if (!shape || !shape->simulated() || o->GetComponent<RectTransform>()) continue;
    add(*o);
  }
  return out;
}

GameObject* FocusNavigator::focused() const {
  return shown_ && focused_ && focused_->activeInHierarchy() ? focused_.get() : nullptr;
}

std::optional<ScreenRect> FocusNavigator::outline() const {
  if (!shown_ || !focused_ || !focused_->activeInHierarchy()) return std::nullopt;
  return RectOf(*focused_);
}

void FocusNavigator::Focus(GameObject& stop) {
  shown_ = true;
  focused_ = &stop;
  if (!ui_->shownDialog()) outside_ = &stop;
}

void FocusNavigator::Settle(const std::vector<Stop>& stops) {
  auto has = [&](const Ref<GameObject>& o) {
    return o && std::any_of(stops.begin(), stops.end(),
                            [&](const Stop& s) { return s.object == o.get(); });
  };
  const Dialog* dialog = ui_->shownDialog();
  if (!has(focused_)) {
    focused_ = nullptr;
    if (!dialog && has(outside_)) focused_ = outside_;
  }
  if (!focused_ && dialog) {
    for (const Ref<UiControl>& preferred : {dialog->defaultControl, dialog->cancelControl}) {
      if (preferred && has(Ref<GameObject>(preferred->gameObject()))) {
        focused_ = preferred->gameObject();
        break;
      }
    }
  }
  if (!focused_) {
    // The stop nearest the middle of the canvas: the main thing of most screens.
    const Vector2 middle{Input::kCanvasWidth * 0.5f, Input::kCanvasHeight * 0.5f};
    float best = std::numeric_limits<float>::max();
    for (const Stop& s : stops) {
      const float d = (CenterOf(s.rect) - middle).sqrMagnitude();
      if (d < best) best = d, focused_ = s.object;
    }
  }
  if (!dialog && focused_) outside_ = focused_;
}

FocusKeyHandler* FocusNavigator::Holder() const {
  for (const Ref<FocusKeyHandler>& h : handlers_) {
    if (h && h->enabled && h->gameObject().activeInHierarchy() && h->holding()) return h.get();
  }
  return nullptr;
}

// --- keys ---

void FocusNavigator::Refresh() {
  if (shown_) Settle(Stops());
}

void FocusNavigator::TakeKeys(std::vector<KeyCode>& keys) {
  // handlers_ is not combed here: every reading skips a handler whose object went, and its
  // destructor takes it off the list at the end of that frame.
  Refresh();  // a dialog may have opened or gone through its object since the last frame
  const std::size_t before = keys.size();
  std::erase_if(keys, [&](KeyCode key) { return Take(key); });
  // A press may have closed a dialog or opened one: the focus follows at once.
  if (keys.size() != before) Refresh();
}

bool FocusNavigator::Take(KeyCode key) {
  const bool press = key == KeyCode::Return || key == KeyCode::Space;
  // Back (a pad's B) closes what Escape closes; with nothing to close it is spent here, so a
  // thumb on B never quits the battle as Escape does.
  const bool back = key == KeyCode::Back;
  const bool escape = key == KeyCode::Escape || back;
  if (!press && !escape && !IsNavigation(key)) return false;
  const Dialog* dialog = ui_->shownDialog();
  if (escape && !shown_) {
    // Closing a dialog needs no outline: Escape works for a pointer's player too.
    if (!dialog) return back;
    if (IsUsable(dialog->cancelControl.get())) PressControl(*dialog->cancelControl);
    return true;
  }
  std::vector<Stop> stops = Stops();
  // A screen with nothing to focus leaves its keys to the game.
  if (stops.empty() && !dialog) return false;
  if (!shown_) {
    shown_ = true;
    if (key == KeyCode::Tab && !focused_) {
      std::vector<Stop> ordered = ReadingOrder(stops);
      if (!ordered.empty()) focused_ = ordered.front().object;
    }
    Settle(stops);
    return true;
  }
  Settle(stops);

  if (FocusKeyHandler* holder = Holder(); holder && !dialog) {
    if (holder->OnFocusKey(key, focused_.get())) return true;
  } else {
    for (const Ref<FocusKeyHandler>& h : std::vector<Ref<FocusKeyHandler>>(handlers_)) {
      if (h && h->enabled && h->OnFocusKey(key, focused_.get())) return true;
    }
  }
  if (escape) {
    if (!dialog) return back;
    if (IsUsable(dialog->cancelControl.get())) PressControl(*dialog->cancelControl);
    return true;
  }
  if (press) {
    if (focused_) Press(*focused_);
    return true;
  }
  Move(stops, key);
  return true;
}

void FocusNavigator::Move(const std::vector<Stop>& stops, KeyCode key) {
  if (stops.empty()) return;
  GameObject* from = focused_.get();
  auto at =
      std::find_if(stops.begin(), stops.end(), [&](const Stop& s) { return s.object == from; });
  if (at == stops.end()) return;
  GameObject* to = nullptr;
  if (key == KeyCode::Tab || key == KeyCode::BackTab) {
    std::vector<Stop> ordered = ReadingOrder(stops);
    const auto n = static_cast<std::ptrdiff_t>(ordered.size());
    std::ptrdiff_t i = std::find_if(ordered.begin(), ordered.end(),
                                    [&](const Stop& s) { return s.object == from; }) -
                       ordered.begin();
    i = (i + (key == KeyCode::Tab ? 1 : n - 1)) % n;
    to = ordered[static_cast<std::size_t>(i)].object;
  } else {
    const Vector2 dir = key == KeyCode::Up     ? Vector2(0, -1)
                        : key == KeyCode::Down ? Vector2(0, 1)
                        : key == KeyCode::Left ? Vector2(-1, 0)
                                               : Vector2(1, 0);
    const Vector2 origin = CenterOf(at->rect);
    float best = std::numeric_limits<float>::max();
    for (const Stop& s : stops) {
      const Vector2 d = CenterOf(s.rect) - origin;
      const float along = d.x * dir.x + d.y * dir.y;
      if (s.object == from || along < 1) continue;  // behind, or beside on the same line
      const float across = std::fabs(d.x * dir.y - d.y * dir.x);
      const float score = along + 2 * across;
      if (score < best) best = score, to = s.object;
    }
  }
  if (!to || to == from) return;
  focused_ = to;
  if (!ui_->shownDialog()) outside_ = to;
  Moved();
}

void FocusNavigator::Moved() {
  for (const Ref<FocusKeyHandler>& h : std::vector<Ref<FocusKeyHandler>>(handlers_)) {
    if (h && focused_) h->OnFocusMoved(*focused_);
  }
}

void FocusNavigator::Press(GameObject& stop) {
  if (UiControl* control = FocusableControl(stop)) {
    PressControl(*control);
    return;
  }
  // A world shape: a tap at its centre, through the pointer like a person's.
  if (std::optional<ScreenRect> rect = RectOf(stop)) {
    Input& input = scene_->engine().input;
    input.FeedPointerDown(CenterOf(*rect), PointerSource::Keys);
    input.FeedPointerUp(CenterOf(*rect), PointerSource::Keys);
  }
}

void FocusNavigator::PressControl(UiControl& control) {
  if (auto* slider = dynamic_cast<Slider*>(&control)) {
    const float lo = std::min(slider->minValue, slider->maxValue);
    const float hi = std::max(slider->minValue, slider->maxValue);
    const float step = slider->wholeNumbers ? 1.0f : (hi - lo) / 10;
    const float v = slider->value();
    slider->SetValue(v >= hi - step * 1e-3f ? lo : std::min(v + step, hi));
  } else if (auto* button = dynamic_cast<Button*>(&control)) {
    button->Press();
  } else {
    if (std::optional<ScreenRect> rect = RectOf(control.gameObject())) {
      control.OnPointerDown(CenterOf(*rect));
      control.OnPointerUp(CenterOf(*rect), true);
    }
  }
  // A close control may have hidden its dialog through the object: the next one's turn.
  ui_->SettleDialogs();
}

void FocusNavigator::Register(FocusKeyHandler& handler) {
  handlers_.emplace_back(handler);
}

void FocusNavigator::Unregister(FocusKeyHandler& handler) {
  std::erase_if(handlers_,
                [&](const Ref<FocusKeyHandler>& h) { return !h || h.get() == &handler; });
}

}  // namespace mf
