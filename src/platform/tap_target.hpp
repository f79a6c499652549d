#pragma once
// Where to press to reach an object, as a person would: the centre of an active UI control,
// or the screen point over the centre of a world shape that point queries can see.
// Shared by the headless driver and the tests, so both press exactly where a player would.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/math.hpp"

namespace mf {

class Scene;
class GameObject;

/// The canvas point that reaches `object`, or nullopt when a tap cannot reach it (inactive,
/// no control or shape, or a shape on the layer "IgnoreRaycast").
std::optional<Vector2> TapPointOf(const Scene& scene, const GameObject& object);
/// The first active object named `name` that a tap can reach (UI controls first, then world
/// shapes, in creation order), or nullptr.
GameObject* FindTapTarget(const Scene& scene, std::string_view name);

struct TapTarget {
  const GameObject* object;
  Vector2 canvas;
};
/// Every object a tap can reach now, in creation order.
std::vector<TapTarget> TapTargets(const Scene& scene);

}  // namespace mf
