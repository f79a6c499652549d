#pragma once
// Bare canvas objects for drawing tests: a rect at a canvas point, a plain coloured image.
#include <string>

#include "platform/game_object.hpp"
#include "platform/image.hpp"
#include "platform/rect_transform.hpp"
#include "platform/scene.hpp"

namespace mf::test {

inline GameObject& UiObject(Scene& s, const std::string& name, Vector2 center, Vector2 size,
                            GameObject* parent = nullptr) {
  GameObject& o = s.CreateObject(name, parent);
  o.transform().localPosition = {center.x, center.y, 0};
  o.AddComponent<RectTransform>(size);
  return o;
}

inline Image& Plain(Scene& s, const std::string& name, Vector2 center, Vector2 size, Color color,
                    GameObject* parent = nullptr) {
  auto& image = UiObject(s, name, center, size, parent).AddComponent<Image>();
  image.color = color;
  return image;
}

}  // namespace mf::test
