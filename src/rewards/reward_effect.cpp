/*
 * Finds a reward in the shared table by name and giver, then carries out the entry found.
 * ApplyRewardEffect takes a reference, so callers must rule out the nullptr of FindRewardEffect
 * first.
 */
#include "rewards/reward_effect.hpp"

#include "platform/component.hpp"
#include "rewards/free_reward_manager.hpp"
#include "rewards/reward.hpp"
#include "rewards/speed_up.hpp"

namespace mf {

const RewardEffect* FindRewardEffect(std::string_view name, RewardGiver giver) {
  for (const RewardEffect& effect : kRewardEffects) {
    // "x2 Reward Box" has drops false, so the wheel gets its entry and a drop gets nullptr.
    if (effect.name == name && (effect.drops || giver == RewardGiver::Wheel)) return &effect;
  }
  return nullptr;
}

std::string ApplyRewardEffect(const RewardEffect& effect, Component& granter) {
  switch (effect.kind) {
    case RewardEffect::Kind::Boxes:
      FreeRewardManager::PlaceRewardBoxes(granter.engine(), effect.boxes);
      return {};
    case RewardEffect::Kind::FireRate:
      UpgradeFireRate(granter.scene());
      return {};
    case RewardEffect::Kind::Damage:
      UpgradeDamage(granter.scene());
      return {};
    case RewardEffect::Kind::SpeedUp:
      granter.StartRoutine(SpeedUpFor(granter.engine(), kSpeedUpScale, kSpeedUpSeconds));
      return SpeedUpNews();
  }
  return {};
}

}  // namespace mf
