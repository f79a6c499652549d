/*
 * Small stateless helpers that act on the unit passed in, taking time and random numbers from its
 * engine.
 */
#include "battle/foe_moves.hpp"

#include "battle/battle_math.hpp"
#include "platform/engine.hpp"

namespace mf {

void ShowOneSkin(Component& unit, std::vector<Ref<GameObject>>& skins,
                 Ref<SpriteRenderer>& flashed) {
  if (skins.empty()) return;
  const int index = unit.engine().random.Range(static_cast<int>(skins.size()));
  if (Ref<GameObject>& skin = skins[index]) {
    skin->SetActive(true);
    if (auto* look = skin->GetComponent<SpriteRenderer>()) flashed = look;
  }
}

void StepToward(Component& unit, Vector3 from, Vector3 to, float moveSpeed) {
  // At moveSpeed 2, a frame of 0.02 s gives a step of 0.04 units.
  const float step = moveSpeed * unit.engine().time.deltaTime;
  unit.transform().SetPosition(MoveTowards(from, to, step));
}

Vector3 MuzzlePoint(const Component& unit) {
  return unit.transform().position() + Vector3(unit.transform().up()) * kMuzzleDistance;
}

// The list is taken by value because the routine outlives the call that starts it and needs its
// own copy after the wait.
Routine FlashRed(std::vector<Ref<SpriteRenderer>> looks, double seconds) {
  for (auto& look : looks) {
    if (look) look->color = Color::red();
  }
  co_await Seconds(seconds);
  for (auto& look : looks) {
    if (look) look->color = Color::white();
  }
}

}  // namespace mf
