/*
 * Registers controls with their scene's UI system and answers its questions about which point lies
 * on or near them. Dialogs pass showing, hiding and waiting on to that system, which keeps their
 * turns.
 */
#include "platform/ui_control.hpp"

#include <algorithm>
#include <cmath>

#include "platform/game_object.hpp"
#include "platform/rect_transform.hpp"
#include "platform/scene.hpp"
#include "platform/ui_system.hpp"

namespace mf {

UiControl::~UiControl() {
  // A control that was never attached was never registered, so there is nothing to take out.
  if (registered_) scene().ui().Unregister(*this);
}

void UiControl::OnAttached() {
  scene().ui().Register(*this);
  registered_ = true;
}

RectTransform* UiControl::rect() const {
  return gameObject().GetComponent<RectTransform>();
}

bool UiControl::Contains(Vector2 canvas) const {
  RectTransform* r = rect();
  return r && !r->worldSpace && r->Contains(canvas);
}

bool UiControl::HitAreaContains(Vector2 canvas) const {
  RectTransform* r = rect();
  if (!r || r->worldSpace) return false;
  const Vector2 c = r->center(), size = r->scaledSize();
  const float halfW = std::max(size.x, kMinHitSize) * 0.5f;
  const float halfH = std::max(size.y, kMinHitSize) * 0.5f;
  // The reach counts from the drawn edge, not the padded one: 40 wide at x 100 with a reach of 60,
  // left is min(56, 20) = 20, while the right stays at 144.
  const float left = std::min(c.x - halfW, c.x - size.x * 0.5f - hitReachLeft);
  return canvas.x >= left && canvas.x <= c.x + halfW && std::fabs(canvas.y - c.y) <= halfH;
}

float UiControl::DistanceTo(Vector2 canvas) const {
  RectTransform* r = rect();
  if (!r) return 0;
  const Vector2 c = r->center(), half = r->scaledSize() * 0.5f;
  const float dx = std::max(0.0f, std::fabs(canvas.x - c.x) - half.x);
  const float dy = std::max(0.0f, std::fabs(canvas.y - c.y) - half.y);
  return std::hypot(dx, dy);
}

bool Dialog::shown() const {
  return gameObject().activeInHierarchy();
}
bool Dialog::waiting() const {
  return scene().ui().IsWaiting(*this);
}
void Dialog::Show() {
  scene().ui().ShowDialog(*this);
}
void Dialog::Hide() {
  scene().ui().HideDialog(*this);
}

}  // namespace mf
