/*
 * Finds where to press an object: its UI control answers first, and its collider, projected
 * through the main camera, only when no control gives a point.
 */
#include "platform/tap_target.hpp"

#include "platform/camera.hpp"
#include "platform/collider2d.hpp"
#include "platform/game_object.hpp"
#include "platform/rect_transform.hpp"
#include "platform/scene.hpp"
#include "platform/ui_control.hpp"

namespace mf {

namespace {
// Goes by takesPointer and enabled, not interactable: a dialog is passed over, while a greyed
// button still counts.
const UiControl* ControlOf(const GameObject& o) {
  for (const auto& c : o.components()) {
    auto* control = dynamic_cast<const UiControl*>(c.get());
    if (control && control->takesPointer() && control->enabled) return control;
  }
  return nullptr;
}
}  // namespace

std::optional<Vector2> TapPointOf(const Scene& scene, const GameObject& object) {
  if (!object.activeInHierarchy()) return std::nullopt;
  if (const UiControl* control = ControlOf(object)) {
    if (const RectTransform* rect = control->rect()) return rect->center();
  }
  // Tested after the control, so this layer hides only world shapes; a control on it still gives
  // its point.
  if (object.layer == "IgnoreRaycast") return std::nullopt;
  const Collider2D* shape = object.GetComponent<Collider2D>();
  if (!shape || !shape->simulated()) return std::nullopt;
  const Camera* camera = scene.mainCamera();
  if (!camera) return std::nullopt;
  Vector2 c = shape->worldCenter();
  return camera->WorldToScreenPoint(Vector3(c.x, c.y, 0)).xy();
}

GameObject* FindTapTarget(const Scene& scene, std::string_view name) {
  GameObject* world = nullptr;
  for (const auto& o : scene.objects()) {
    if (o->name != name || !o->activeInHierarchy()) continue;
    if (ControlOf(*o)) return o.get();
    // Remembered rather than returned, since a control of the same name later in the list wins
    // over this shape.
    if (!world && TapPointOf(scene, *o)) world = o.get();
  }
  return world;
}

std::vector<TapTarget> TapTargets(const Scene& scene) {
  std::vector<TapTarget> out;
  for (const auto& o : scene.objects()) {
    if (auto p = TapPointOf(scene, *o)) out.push_back({o.get(), *p});
  }
  return out;
}

}  // namespace mf
