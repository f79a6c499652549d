#pragma once
// FlyingCoins: the coin that a killing blow throws from the enemy to the coin label. Each throw
// makes a copy of coinPrefab on the canvas over the enemy; it rises in an arc, shrinks a little
// and lands on `target` (the coin label's picture) after flightSeconds of real time (a speed-up
// does not rush it, a pause holds it), then goes. It only shows the payment: the coins themselves
// are paid at once.
//
// The arcs vary a little, drawn from a generator of this component's own: looks must never
// draw from the engine's game random, or a coin would change the battle's course.
#include <vector>

#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/math.hpp"
#include "platform/random.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"
#include "platform/template.hpp"

namespace mf {

class FlyingCoins : public Component {
 public:
  /// One coin: a canvas object with a RectTransform and an Image.
  Template* coinPrefab = nullptr;
  /// Parent of the coins (the canvas root).
  Ref<GameObject> canvas;
  /// Where the coins land (the coin picture of the coin label).
  Ref<GameObject> target;
  float flightSeconds = 0.7f;

  /// Throws a coin from the world point `from`; returns at once.
  void Throw(Vector3 from);
  /// One coin's flight from the canvas point `from`; `lift` bends its arc (canvas pixels).
  Routine Fly(Ref<GameObject> coin, Vector2 from, Vector2 lift);

 private:
  Random looks_{0xC0175u};
};

}  // namespace mf
