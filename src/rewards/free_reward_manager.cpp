/*
 * Runs a repeating fill, place and pause cycle that puts reward boxes on the board. Start launches
 * FillAndResetIcon, which calls PlaceRewardBox once per cycle. PlaceRewardBoxes reaches the same
 * method through Instance, which Awake must have set.
 */
#include "rewards/free_reward_manager.hpp"

#include "board/game_controller.hpp"
#include "board/slot.hpp"
#include "platform/engine.hpp"
#include "platform/template.hpp"

namespace mf {

void FreeRewardManager::Awake() {
  Instance = this;
}

void FreeRewardManager::Start() {
  StartRoutine(FillAndResetIcon());
}

void FreeRewardManager::PlaceRewardBox() {
  GameController* board = GameController::instance.get();
  if (!board || !rewardBoxPrefab) {
    engine().log.Error("FreeRewardManager: no board or reward-box template to place a box with");
    return;
  }
  // The board's own answer first, then a check of the ids the draw below can reach: the draw
  // only ends on an empty slot, so it must have one to find.
  bool anyEmpty = false;
  if (!board->AllSlotsOccupied()) {
    for (int id = 0; id < kSlotIds && !anyEmpty; ++id) {
      auto slot = board->GetSlotById(id);
      anyEmpty = slot && slot->state != SlotState::Full;
    }
  }
  if (!anyEmpty) {
    engine().log.Info("No empty slot available!");
    return;
  }
  for (;;) {
    auto slot = board->GetSlotById(engine().random.Range(kSlotIds));
    if (!slot || slot->state == SlotState::Full) continue;
    slot->CreateItem(*rewardBoxPrefab);
    break;
  }
  board->SaveSlots();
}

Routine FreeRewardManager::FillAndResetIcon() {
  for (;;) {
    float elapsed = 0;
    // With fillDuration 15 and 7.5 s elapsed the fill is 0.5; a duration of zero skips the loop
    // and so the division.
    while (elapsed < fillDuration) {
      if (RewardChestIcon) RewardChestIcon->SetFillAmount(elapsed / fillDuration);
      elapsed += engine().time.deltaTime;
      co_await NextFrame();
    }
    // Emptied before placing, so the icon restarts even when no slot is free.
    if (RewardChestIcon) RewardChestIcon->SetFillAmount(0);
    PlaceRewardBox();
    co_await Seconds(resetDuration);
  }
}

void FreeRewardManager::PlaceRewardBoxes(Engine& engine, int count) {
  if (!Instance) {
    engine.log.Error("FreeRewardManager: no reward chest in the scene to place boxes");
    return;
  }
  // Instance is tested before each box, so the loop stops early once the manager is gone.
  for (int i = 0; i < count && Instance; ++i) Instance->PlaceRewardBox();
}

}  // namespace mf
