#include "platform/ui_system.hpp"

#include <algorithm>

#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/ui_control.hpp"

namespace mf {

void UiSystem::Register(UiControl& control) {
  controls_.push_back(&control);
  if (control.isDialog()) {
    dialogs_.push_back(static_cast<Dialog*>(&control));
    settled_ = false;  // it may be shown already
  }
}

void UiSystem::Unregister(UiControl& control) {
  std::erase(controls_, &control);
  // Asked from a control's destructor, where it no longer knows it was a dialog: by address.
  std::erase_if(dialogs_, [&](const Dialog* d) { return d == &control; });
  std::erase_if(waiting_, [&](const Ref<Dialog>& d) { return !d || d.get() == &control; });
  if (current_.get() == &control) current_ = nullptr;
  settled_ = false;  // a removed dialog's turn goes to the next
  if (pressed_ == &control) pressed_ = nullptr;
  if (hovered_ == &control) hovered_ = nullptr;
}

bool UiSystem::AnyDialogOpen() const {
  return std::any_of(dialogs_.begin(), dialogs_.end(),
                     [](const Dialog* d) { return d->gameObject().activeInHierarchy(); });
}

// --- dialogs taking turns ---

Dialog* UiSystem::shownDialog() const {
  if (current_ && current_->shown()) return current_.get();
  // Code showed one through its object and the queue has not settled since: the one made last
  // is on top (it takes the pointer and is drawn over the others).
  for (auto it = dialogs_.rbegin(); it != dialogs_.rend(); ++it) {
    if ((*it)->gameObject().activeInHierarchy()) return *it;
  }
  return nullptr;
}

std::vector<Dialog*> UiSystem::waitingDialogs() const {
  std::vector<Dialog*> out;
  for (const Ref<Dialog>& d : waiting_) {
    if (d) out.push_back(d.get());
  }
  return out;
}

bool UiSystem::IsWaiting(const Dialog& dialog) const {
  return std::any_of(waiting_.begin(), waiting_.end(),
                     [&](const Ref<Dialog>& d) { return d.get() == &dialog; });
}

void UiSystem::ShowDialog(Dialog& dialog) {
  SettleDialogs();
  if (dialog.shown() || IsWaiting(dialog)) return;
  settled_ = false;  // the queue or the turn changes below
  if (current_ && current_->shown()) {
    if (!dialog.urgent) {
      waiting_.emplace_back(dialog);
      return;
    }
    Dialog& covered = *current_;
    waiting_.insert(waiting_.begin(), Ref<Dialog>(covered));
    covered.gameObject().SetActive(false);
  }
  current_ = dialog;
  dialog.gameObject().SetActive(true);
  focus_.Refresh();  // the keyboard focus moves into it at once
}

void UiSystem::HideDialog(Dialog& dialog) {
  std::erase_if(waiting_, [&](const Ref<Dialog>& d) { return !d || d.get() == &dialog; });
  settled_ = false;
  dialog.gameObject().SetActive(false);
  SettleDialogs();
  focus_.Refresh();
}

void UiSystem::SettleDialogs() {
  // Changes this settle makes count as changes: the next call settles again (and changes
  // nothing), so a shown dialog's creation callback that shows another is still put right.
  const unsigned long long changes = scene_->activityChanges();
  if (settled_ && changes == settledAt_) return;
  settled_ = true;
  settledAt_ = changes;
  std::erase_if(waiting_, [](const Ref<Dialog>& d) { return !d; });
  std::vector<Dialog*>& shown = settleShown_;  // kept: the input stage settles every frame
  shown.clear();
  for (Dialog* d : dialogs_) {
    if (d->gameObject().activeInHierarchy()) shown.push_back(d);
  }
  if (shown.empty() && waiting_.empty()) {
    // Nothing open and nothing queued, most frames: the general steps below would end here too.
    current_ = nullptr;
    return;
  }
  Dialog* keep = current_ && current_->shown() ? current_.get() : nullptr;
  if (!keep || !keep->urgent) {
    // An urgent newcomer takes the turn; among several, the one made last (drawn on top).
    for (Dialog* d : shown) {
      if (d->urgent) keep = d;
    }
  }
  if (!keep && !shown.empty()) keep = shown.front();
  // The one whose turn it was goes back to the head of the queue, newcomers to its end; one
  // that was waiting already keeps its place.
  std::vector<Ref<Dialog>> covered, newcomers;
  for (Dialog* d : shown) {
    if (d == keep) continue;
    d->gameObject().SetActive(false);
    if (IsWaiting(*d)) continue;
    (d == current_.get() ? covered : newcomers).emplace_back(d);
  }
  waiting_.insert(waiting_.begin(), covered.begin(), covered.end());
  waiting_.insert(waiting_.end(), newcomers.begin(), newcomers.end());
  if (keep) std::erase_if(waiting_, [&](const Ref<Dialog>& d) { return d.get() == keep; });
  current_ = keep;
  if (!current_ && !waiting_.empty()) {
    current_ = waiting_.front();
    waiting_.erase(waiting_.begin());
    current_->gameObject().SetActive(true);
  }
}

UiControl* UiSystem::ControlAt(Vector2 canvas, bool interactableOnly) const {
  const Dialog* shown = shownDialog();
  const GameObject* dialog = shown ? &shown->gameObject() : nullptr;
  // A control as drawn first (the topmost); else the nearest whose padded hit area holds the
  // point, so a small control's padding never takes a press from a neighbour's own rect.
  UiControl* nearest = nullptr;
  float nearestDistance = 0;
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    UiControl* c = *it;
    if (!c->takesPointer() || !c->enabled || (interactableOnly && !c->interactable)) continue;
    if (!c->gameObject().activeInHierarchy()) continue;
    if (dialog && !c->gameObject().transform().IsChildOf(*dialog)) continue;
    if (c->Contains(canvas)) return c;
    if (!c->HitAreaContains(canvas)) continue;
    const float distance = c->DistanceTo(canvas);
    if (!nearest || distance < nearestDistance) {
      nearest = c;
      nearestDistance = distance;
    }
  }
  return nearest;
}

bool UiSystem::PointerDown(Vector2 canvas) {
  SettleDialogs();
  UiControl* c = ControlAt(canvas, /*interactableOnly=*/true);
  if (c) {
    pressed_ = c;
    c->pressed_ = true;
    c->OnPointerDown(canvas);
    return true;
  }
  // A greyed control still covers what lies under it: its press fires nothing, and the world
  // does not get it either. Display-only controls are not asked (they take no presses).
  return AnyDialogOpen() || ControlAt(canvas, /*interactableOnly=*/false) != nullptr;
}

void UiSystem::PointerMove(Vector2 canvas, bool dragging) {
  if (dragging && pressed_) pressed_->OnPointerDrag(canvas);
  UiControl* over = ControlAt(canvas);
  if (over != hovered_) {
    if (hovered_) {
      hovered_->hovered_ = false;
      hovered_->OnPointerExit();
    }
    hovered_ = over;
    if (hovered_) {
      hovered_->hovered_ = true;
      hovered_->OnPointerEnter();
    }
  }
}

void UiSystem::PointerUp(Vector2 canvas) {
  UiControl* c = pressed_;
  pressed_ = nullptr;
  if (!c) return;
  c->pressed_ = false;
  c->OnPointerUp(canvas, c->HitAreaContains(canvas));
  // A close control may have hidden its dialog through the object: the next one's turn.
  SettleDialogs();
}

}  // namespace mf
