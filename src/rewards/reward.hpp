#pragma once
// Reward: one entry of the reward list, the name shown in the offer dialog (which also picks
// the effect) and its picture. Also the turret effects that the drops and the prize wheel
// share: they change every Player on an active object at that moment (the active turret, the
// player unit and the switched-off turrets of the other board items). Nothing is stored:
// turret objects made later start from their template's values.
#include <string>

namespace mf {

class Scene;
class Sprite;

struct Reward {
  std::string rewardName;
  const Sprite* rewardIcon = nullptr;
};

/// "Upgrade Fire Rate": each Player fires faster, its shot interval (attackRate, seconds)
/// shortened by kFireRateStep but not below kFastestAttackRate; an interval already at or
/// under that floor is left alone, so the reward never slows a turret down.
inline constexpr float kFireRateStep = 0.05f;
inline constexpr float kFastestAttackRate = 0.05f;
void UpgradeFireRate(Scene& scene);
/// "Damage Upgrade": each Player's damage grows by kDamageStep.
inline constexpr int kDamageStep = 5;
void UpgradeDamage(Scene& scene);

}  // namespace mf
