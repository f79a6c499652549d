/*
 * Draws one reward at random.
 */
#include "rewards/reward_system.hpp"

#include "platform/engine.hpp"

namespace mf {

std::optional<Reward> RewardSystem::GetRandomReward() const {
  if (rewards.empty()) {
    engine_->log.Error("Rewards list is empty!");
    return std::nullopt;
  }
  // The empty check has to come first: a list of size 0 has no valid index.
  return rewards[static_cast<std::size_t>(engine_->random.Range(static_cast<int>(rewards.size())))];
}

}  // namespace mf
