/*
 * Turns a press on the drop plane into an offer, and a claim into an effect. Update tests the
 * press and calls ShowRandomReward, which keeps the drawn reward in randomReward. ClaimReward
 * reads that field later, so the effect applied belongs to the latest draw.
 */
#include "rewards/drop_reward_manager.hpp"

#include "platform/camera.hpp"
#include "platform/catalogue.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "platform/toast.hpp"
#include "rewards/reward_effect.hpp"
#include "rewards/reward_system.hpp"
#include "rewards/speed_up.hpp"

namespace mf {

void DropRewardManager::Awake() {
  Instance = this;
}

void DropRewardManager::Update() {
  Input& input = engine().input;
  if (!input.GetMouseButtonDown(0)) return;
  Camera* camera = scene().mainCamera();
  if (!camera) return;
  const Vector2 mouse = input.mousePosition();
  const Vector3 world = camera->ScreenToWorldPoint(Vector3(mouse.x, mouse.y, 0));
  // Only the one collider returned here is compared by name, so a press that yields another object
  // offers nothing.
  Collider2D* hit = scene().physics().OverlapPoint(world.xy());
  if (hit && hit->gameObject().name == kPlaneName) ShowRandomReward();
}

void DropRewardManager::ShowRandomReward() {
  // A failed draw overwrites the earlier offer as well, so a claim after it has no reward name to
  // look up.
  randomReward = rewardSystem ? rewardSystem->GetRandomReward() : std::nullopt;
  if (!randomReward) {
    if (!rewardSystem) engine().log.Error("Rewards list is empty!");
    engine().log.Error("No valid rewards available.");
    return;
  }
  if (Dialog* d = dialog()) {
    d->Show();
  } else if (dropRewardDialog) {
    dropRewardDialog->SetActive(true);
  }
  if (dropRewardText) dropRewardText->text = Tr(randomReward->rewardName);
  if (dropRewardIcon) dropRewardIcon->sprite = randomReward->rewardIcon;
}

void DropRewardManager::ClaimReward() {
  const std::string name = randomReward ? randomReward->rewardName : std::string();
  // A name without an effect does nothing, so nothing is told.
  if (const RewardEffect* effect = FindRewardEffect(name, RewardGiver::Drop)) {
    // Text returned by the effect replaces the general "You got" line.
    const std::string own = ApplyRewardEffect(*effect, *this);
    Toast::Show(scene(), own.empty() ? Format(Tr("You got: {0}!"), Tr(name)) : own);
  }
  if (Dialog* d = dialog()) {
    d->Hide();
  } else if (dropRewardDialog) {
    dropRewardDialog->SetActive(false);
  }
}

// Null means no dialog object or one without a Dialog, so callers test dropRewardDialog again
// before SetActive.
Dialog* DropRewardManager::dialog() const {
  return dropRewardDialog ? dropRewardDialog->GetComponent<Dialog>() : nullptr;
}

Routine DropRewardManager::SpeedUp(float newTimeScale, float duration) {
  return SpeedUpFor(engine(), newTimeScale, duration);
}

}  // namespace mf
