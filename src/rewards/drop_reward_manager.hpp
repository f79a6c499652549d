#pragma once
// DropRewardManager: a press on the world object named exactly "DropPlane" offers one reward
// drawn from the reward list, in a dialog with its name and icon; the dialog's claim control
// applies it. A press while an offer shows draws a new one in its place.
//
// Effects by name, from the reward table (reward_effect.hpp): "Upgrade Fire Rate" and "Damage
// Upgrade" change every Player present, "Speed Up" runs the game at double speed for 10 s of
// real time, "x4 Reward Box" places four reward boxes on the board; any other name (the
// wheel's "x1 Reward Box" and "x2 Reward Box" too) does nothing. A claim is told in a toast:
// "You got: <name>!", or for a speed-up what it does.
#include <optional>

#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/image.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"
#include "platform/text.hpp"
#include "platform/ui_control.hpp"
#include "rewards/reward.hpp"

namespace mf {

class RewardSystem;

class DropRewardManager : public Component {
 public:
  /// The name of the plane's object: a tap that reaches it offers a reward.
  static constexpr const char* kPlaneName = "DropPlane";

  static inline Ref<DropRewardManager> Instance;

  /// Shown with an offer (through its Dialog: after a dialog already shown), hidden by the claim.
  Ref<GameObject> dropRewardDialog;
  Ref<Text> dropRewardText;   ///< the offered reward's name
  Ref<Image> dropRewardIcon;  ///< the offered reward's icon
  /// The list to draw from (an asset: lives as long as the engine).
  const RewardSystem* rewardSystem = nullptr;
  /// The reward on offer: an empty one at first, none after a failed draw.
  std::optional<Reward> randomReward = Reward{};

  void Awake() override;
  /// The drop touch test: a press this frame whose world point lies on "DropPlane".
  void Update() override;
  /// Draws a reward and shows it; without one logs "No valid rewards available." instead.
  void ShowRandomReward();
  /// The claim control: applies the offered reward's effect, tells it in a toast ("You got:
  /// Damage Upgrade!", "Double speed for 10 s!"; nothing for a name without effect) and hides
  /// the dialog.
  void ClaimReward();
  /// SpeedUpFor on this manager: the scale for `duration` s of real time, then 1.
  Routine SpeedUp(float newTimeScale, float duration);

 private:
  Dialog* dialog() const;
};

}  // namespace mf
