/*
 * Applies turret upgrades directly to the Player objects found in the scene.
 */
#include "rewards/reward.hpp"

#include <algorithm>

#include "battle/player.hpp"
#include "platform/scene.hpp"

namespace mf {

void UpgradeFireRate(Scene& scene) {
  for (Player* p : scene.FindObjectsOfType<Player>()) {
    // An interval of 0.08 becomes max(0.03, 0.05) = 0.05; one of 0.04 stays 0.04.
    p->attackRate =
        std::max(p->attackRate - kFireRateStep, std::min(p->attackRate, kFastestAttackRate));
  }
}

void UpgradeDamage(Scene& scene) {
  for (Player* p : scene.FindObjectsOfType<Player>()) p->damage += kDamageStep;
}

}  // namespace mf
