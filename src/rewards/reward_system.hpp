#pragma once
// RewardSystem: the reward list, a data asset registered with the engine's resources (it lives
// as long as the engine). The drop offers one entry of it at random.
#include <optional>
#include <string>
#include <vector>

#include "platform/asset.hpp"
#include "rewards/reward.hpp"

namespace mf {

class Engine;

class RewardSystem : public Asset {
 public:
  RewardSystem(Engine& engine, std::string name) : Asset(std::move(name)), engine_(&engine) {}

  /// The rewards that can drop, in list order; empty until the content fills it.
  std::vector<Reward> rewards;

  /// A copy of an entry drawn uniformly (an entry listed twice is twice as likely), or none
  /// with the error "Rewards list is empty!" when the list is empty.
  std::optional<Reward> GetRandomReward() const;

 private:
  Engine* engine_;
};

}  // namespace mf
