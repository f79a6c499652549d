#include "platform/ui_control.hpp"

#include "platform/game_object.hpp"
#include "platform/rect_transform.hpp"
#include "platform/scene.hpp"
#include "platform/ui_system.hpp"

namespace mf {

UiControl::~UiControl() {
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
