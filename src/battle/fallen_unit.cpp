/*
 * Removes a fallen unit from the director's list by object identity, spawns its effect where it
 * stands, and returns the unit to the pool last, after its position has been read.
 */
#include "battle/fallen_unit.hpp"

#include <algorithm>

#include "battle/game.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/template.hpp"

namespace mf {

void LeaveTheField(Component& unit, Template* deathEffect) {
  if (Ref<Game> director = Game::game) {
    auto& living = director->curEnemies;
    const GameObject* self = &unit.gameObject();
    // A unit that is not in the list leaves it unchanged.
    living.erase(std::remove_if(living.begin(), living.end(),
                                [self](const Ref<GameObject>& e) { return e.get() == self; }),
                 living.end());
  }
  ObjectPool& pool = unit.scene().pool();
  if (deathEffect) {
    GameObject& effect = pool.Spawn(*deathEffect, unit.transform().position(), 0);
    pool.Despawn(effect, kDeathEffectSeconds);
  }
  pool.Despawn(unit.gameObject());
}

}  // namespace mf
