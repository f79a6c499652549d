#include "platform/ui_system.hpp"

#include <algorithm>

#include "platform/game_object.hpp"
#include "platform/ui_control.hpp"

namespace mf {

namespace {
bool IsInside(const GameObject& object, const GameObject& ancestor) {
  for (const GameObject* o = &object; o; o = o->transform().parent()) {
    if (o == &ancestor) return true;
  }
  return false;
}
}  // namespace

void UiSystem::Register(UiControl& control) {
  controls_.push_back(&control);
}

void UiSystem::Unregister(UiControl& control) {
  std::erase(controls_, &control);
  if (pressed_ == &control) pressed_ = nullptr;
  if (hovered_ == &control) hovered_ = nullptr;
}

bool UiSystem::AnyDialogOpen() const {
  return std::any_of(controls_.begin(), controls_.end(), [](const UiControl* c) {
    return c->isDialog() && c->gameObject().activeInHierarchy();
  });
}

UiControl* UiSystem::ControlAt(Vector2 canvas, bool interactableOnly) const {
  const GameObject* dialog = nullptr;
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    if ((*it)->isDialog() && (*it)->gameObject().activeInHierarchy()) {
      dialog = &(*it)->gameObject();
      break;
    }
  }
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    UiControl* c = *it;
    if (!c->takesPointer() || !c->enabled || (interactableOnly && !c->interactable)) continue;
    if (!c->gameObject().activeInHierarchy()) continue;
    if (dialog && !IsInside(c->gameObject(), *dialog)) continue;
    if (c->Contains(canvas)) return c;
  }
  return nullptr;
}

bool UiSystem::PointerDown(Vector2 canvas) {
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
  c->OnPointerUp(canvas, c->Contains(canvas));
}

}  // namespace mf
