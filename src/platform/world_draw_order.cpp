/*
 * Flattens a scene's object tree into one sorted draw list, and works out the bands of the focus
 * outline. CollectWorldDrawables starts Collect at each object without a parent; Collect recurses
 * through the children and appends entries, and the sort afterwards decides the order. FocusRings
 * shares no state with them and is plain arithmetic on a rectangle.
 */
#include "platform/world_draw_order.hpp"

#include <algorithm>
#include <climits>

#include "platform/game_object.hpp"
#include "platform/rect_transform.hpp"
#include "platform/scene.hpp"
#include "platform/sprite_renderer.hpp"

namespace mf {

namespace {

void Collect(GameObject& object, std::vector<WorldDrawable>& out) {
  if (!object.activeInHierarchy()) return;
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (rect && rect->worldSpace) {
    // INT_MAX sorts the rect after every lower order in its layer; several rects in one layer then
    // fall back to their serials.
    out.push_back({SortingLayerIndex(rect->sortingLayerName), INT_MAX, object.serial(),
                   WorldDrawable::Kind::WorldRect, nullptr, nullptr, &object});
    return;
  }
  // A rect that is not world-space adds nothing of its own, but its children are still visited
  // below.
  if (!rect) {
    for (const auto& c : object.components()) {
      if (!c->enabled) continue;
      if (auto* s = dynamic_cast<SpriteRenderer*>(c.get()); s && s->sprite) {
        out.push_back({SortingLayerIndex(s->sortingLayerName), s->sortingOrder, object.serial(),
                       WorldDrawable::Kind::Sprite, s, nullptr, nullptr});
      } else if (auto* t = dynamic_cast<TrailRenderer*>(c.get())) {
        out.push_back({SortingLayerIndex(t->sortingLayerName), t->sortingOrder, object.serial(),
                       WorldDrawable::Kind::Trail, nullptr, t, nullptr});
      }
    }
  }
  for (GameObject* child : object.transform().children()) Collect(*child, out);
}

}  // namespace

void CollectWorldDrawables(Scene& scene, std::vector<WorldDrawable>& out) {
  out.clear();
  for (const auto& o : scene.objects()) {
    if (!o->transform().parent()) Collect(*o, out);
  }
  // Entries from one object can tie on all three keys, such as a sprite and a trail with equal
  // layer and order; the stable sort keeps them in component order.
  std::stable_sort(out.begin(), out.end(), [](const WorldDrawable& a, const WorldDrawable& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.serial < b.serial;
  });
}

std::array<FocusBand, 8> FocusRings(const ScreenRect& stop) {
  std::array<FocusBand, 8> bands{};
  // The side bands are shortened by one width at each end so the corners are not filled twice,
  // which would show in the translucent ring. For a 100 x 40 stop, gap 2 and width 9 give a 122 x
  // 62 outer box and side bands 44 high.
  auto ring = [&](int first, float gap, float width, Color color) {
    const float x = stop.x - gap - width, y = stop.y - gap - width;
    const float w = stop.w + 2 * (gap + width), h = stop.h + 2 * (gap + width);
    bands[first + 0] = {{x, y, w, width}, color};
    bands[first + 1] = {{x, y + h - width, w, width}, color};
    bands[first + 2] = {{x, y + width, width, h - 2 * width}, color};
    bands[first + 3] = {{x + w - width, y + width, width, h - 2 * width}, color};
  };
  // The dark ring covers 2 to 11 pixels outside the stop and the bright one 4 to 9, leaving 2 dark
  // pixels on either side of it.
  ring(0, 2, 9, Color{0.02f, 0.03f, 0.06f, 0.85f});
  ring(4, 4, 5, Color{1.0f, 0.92f, 0.2f, 1});
  return bands;
}

}  // namespace mf
