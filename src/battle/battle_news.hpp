#pragma once
// BattleNews: what the battle tells the game around it. The battle's folder lies below the
// board and the rewards, so it cannot call the wave dialog or the floating damage numbers by
// name; the scene builder joins each piece of news to its listener instead. News that nobody
// listens to is dropped. Held by the director (Game::news) for the life of its scene.
#include <functional>

#include "platform/math.hpp"

namespace mf {

struct BattleNews {
  /// A foe standing at the world point `at` took `damage` (killing blows too).
  std::function<void(int damage, Vector3 at)> foeHit;
  /// A wave was cleared; `kills` counts the kills of the whole battle so far.
  std::function<void(int kills)> waveCleared;
  /// True while the player has not yet seen the last wave's result; the next wave waits.
  std::function<bool()> resultShowing;
};

}  // namespace mf
