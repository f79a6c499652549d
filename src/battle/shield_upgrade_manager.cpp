#include "battle/shield_upgrade_manager.hpp"

#include <string>

#include "battle/battle_math.hpp"
#include "battle/player.hpp"
#include "economy/currency_formatter.hpp"
#include "economy/currency_manager.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "platform/toast.hpp"

namespace mf {

namespace {
std::string ShortNumber(int amount) {
  return CurrencyFormatter::FormatCurrency(static_cast<float>(amount));
}
}  // namespace

void ShieldUpgradeManager::Awake() {
  if (!shieldPlayer) return;
  shieldPlayer->curHealth = currentHealth;
  shieldPlayer->maxHealth = currentHealth;
}

void ShieldUpgradeManager::Start() {
  UpdateUI();
}

void ShieldUpgradeManager::Update() {
  UpdateUI();
}

bool ShieldUpgradeManager::priceAtBound() const {
  return cost >= kInt32Max;
}

void ShieldUpgradeManager::UpdateUI() {
  // A removed unit reads as none from the end of the frame of its death, and the blow that
  // killed it may have come after this frame's refresh: the panel then shows the death itself.
  const int health = shieldPlayer ? shieldPlayer->curHealth : 0;
  if (shieldPlayer) shownMaxHealth_ = shieldPlayer->maxHealth;
  if (healthText) healthText->text = std::to_string(health) + "/" + std::to_string(shownMaxHealth_);
  if (healthSlider) {
    healthSlider->maxValue = static_cast<float>(shownMaxHealth_);
    healthSlider->SetValue(static_cast<float>(health));
  }
  if (costText) costText->text = priceAtBound() ? kMaxedText : ShortNumber(cost);
  if (upgradeButton) upgradeButton->interactable = !priceAtBound();
}

void ShieldUpgradeManager::UpgradeButtonClick() {
  if (!CurrencyManager::Instance) return;
  // A price held at the bound is no real price: the shield is as strong as it gets.
  if (priceAtBound()) {
    engine().log.Info("The shield is at its strongest.");
    return;
  }
  // The unit is gone once the battle is lost; coins are not taken for nothing.
  if (!shieldPlayer) return;
  if (CurrencyManager::Instance->currentBalance < cost) {
    Toast::Show(scene(), "You don't have enough coins!");
    return;
  }
  const int newHealth = BoundedAdd(currentHealth, static_cast<long long>(currentHealth * 0.6));
  engine().log.Info("Upgraded! New Health: " + std::to_string(newHealth) +
                    ", Cost: " + ShortNumber(cost));
  const int price = cost;
  currentHealth = newHealth;
  cost = BoundedMul(cost, costMultiplier);
  shieldPlayer->curHealth = newHealth;
  shieldPlayer->maxHealth = newHealth;
  CurrencyManager::Instance->SubtractCurrency(price);
}

}  // namespace mf
