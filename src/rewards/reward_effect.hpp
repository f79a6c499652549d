#pragma once
// RewardEffect: what each kind of reward does, in one table for the two places that hand
// rewards out, a drop's claim (DropRewardManager) and the prize wheel (Demo). The kind is
// picked by the reward's name or the wheel piece's label, exactly (case-sensitive); a piece's
// amount has no effect. The drops know four of the kinds, the wheel all six:
//   "x1 Reward Box", "x2 Reward Box" (wheel only), "x4 Reward Box": that many boxes on the
//     board, each through FreeRewardManager::PlaceRewardBox;
//   "Upgrade Fire Rate", "Damage Upgrade": every Player present (reward.hpp);
//   "Speed Up": the game at kSpeedUpScale for kSpeedUpSeconds of real time (speed_up.hpp).
#include <string>
#include <string_view>

namespace mf {

class Component;

/// Who hands a reward out: they know different sets of kinds.
enum class RewardGiver { Drop, Wheel };

struct RewardEffect {
  enum class Kind { Boxes, FireRate, Damage, SpeedUp };

  std::string_view name;
  Kind kind;
  /// Reward boxes placed (Boxes only).
  int boxes = 0;
  /// False for the kinds only the wheel hands out.
  bool drops = true;
};

/// Every kind of reward, the wheel's order.
inline constexpr RewardEffect kRewardEffects[] = {
    {"x1 Reward Box", RewardEffect::Kind::Boxes, 1, false},
    {"Upgrade Fire Rate", RewardEffect::Kind::FireRate},
    {"Damage Upgrade", RewardEffect::Kind::Damage},
    {"x2 Reward Box", RewardEffect::Kind::Boxes, 2, false},
    {"Speed Up", RewardEffect::Kind::SpeedUp},
    {"x4 Reward Box", RewardEffect::Kind::Boxes, 4},
};

/// The kind named `name` that `giver` hands out, or nullptr (such a reward does nothing).
/// Points into kRewardEffects, valid for the program's life.
const RewardEffect* FindRewardEffect(std::string_view name, RewardGiver giver);

/// Does what `effect` does, on behalf of `granter`: a speed-up runs as the granter's routine
/// (leaving the scene ends it). Returns the news the effect tells of itself, which the giver
/// shows in place of its own wording: SpeedUpNews() for a speed-up, since nothing else shows
/// it; empty for the other kinds.
std::string ApplyRewardEffect(const RewardEffect& effect, Component& granter);

}  // namespace mf
