#pragma once
// FadeMessageManager: short texts floated over a point of the battlefield (the damage numbers)
// for 1 s of game time. Every call makes its own copy of MessagePrefab under UICanvas; any
// number may show at once.
#include <string>

#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"
#include "platform/template.hpp"

namespace mf {

class FadeMessageManager : public Component {
 public:
  /// Game seconds a message stays.
  static constexpr double kLifeSeconds = 1.0;

  static inline Ref<FadeMessageManager> Instance;
  /// Parent of every message copy (the canvas root).
  Ref<GameObject> UICanvas;
  /// One message; it or one of its children carries a Text.
  Template* MessagePrefab = nullptr;

  void Awake() override;

  /// Floats `Message` over the world point `Pos` (through the main camera); returns at once.
  void ShowMessage(std::string Message, Vector3 Pos);
  /// Makes the copy at the canvas point `Pos`, sets its first Text, waits 1 s, removes it.
  Routine Show(std::string Message, Vector3 Pos);
};

}  // namespace mf
