/*
 * Calculates a wave's reward once, shows it and pays it, with each missing UI reference skipped
 * without stopping the payment. The doubling stores no amount: it recalculates from the kill count
 * kept by ShowNewWaveDialog, so that call has to come first.
 */
#include "rewards/new_wave_manager.hpp"

#include "economy/currency_formatter.hpp"
#include "economy/currency_manager.hpp"
#include "platform/catalogue.hpp"
#include "platform/engine.hpp"
#include "platform/saturating.hpp"
#include "platform/scene.hpp"
#include "platform/toast.hpp"

namespace mf {

namespace {
std::string ShortNumber(int amount) {
  return CurrencyFormatter::FormatCurrency(static_cast<float>(amount));
}
void Pay(int amount) {
  if (CurrencyManager::Instance) CurrencyManager::Instance->AddCurrency(amount);
}
}  // namespace

Dialog* NewWaveManager::dialog() const {
  return NewWaveDialog ? NewWaveDialog->GetComponent<Dialog>() : nullptr;
}

void NewWaveManager::Awake() {
  Instance = this;
}

int NewWaveManager::RewardFor(int kills) const {
  // With killReward at 160, 12 kills give 1920.
  return BoundedMul(kills, killReward);
}

bool NewWaveManager::dialogShown() const {
  // A Dialog component answers for both shown and waiting; without one, only the object's active
  // flag counts, and no object at all gives false.
  if (const Dialog* d = dialog()) return d->shownOrWaiting();
  return NewWaveDialog && NewWaveDialog->activeSelf();
}

void NewWaveManager::ShowNewWaveDialog(int EnemiesKilled) {
  if (Dialog* d = dialog()) {
    d->Show();
  } else if (NewWaveDialog) {
    NewWaveDialog->SetActive(true);
  }
  if (DoubleRewardButton) DoubleRewardButton->interactable = true;
  totalEnemiesKilled = EnemiesKilled;
  const int reward = RewardFor(EnemiesKilled);
  const std::string shortReward = ShortNumber(reward);
  if (CoinsEarnedText) CoinsEarnedText->text = shortReward;
  if (EnemiesKilledText) EnemiesKilledText->text = std::to_string(EnemiesKilled);
  if (DoubleCoinsText) DoubleCoinsText->text = Format(Tr("+ {0}"), shortReward);
  Pay(reward);
}

void NewWaveManager::DoubleWaveReward() {
  // Before a dialog has been opened the count is 0, so this pays 0.
  Pay(RewardFor(totalEnemiesKilled));
  Toast::Show(scene(), Tr("You've doubled your reward!"));
}

}  // namespace mf
