#include "economy/level_manager.hpp"

#include <string>

#include "economy/currency_formatter.hpp"
#include "economy/currency_manager.hpp"
#include "platform/catalogue.hpp"
#include "platform/engine.hpp"
#include "platform/saturating.hpp"
#include "platform/slider.hpp"
#include "platform/text.hpp"
#include "platform/ui_control.hpp"
#include "platform/xp_table.hpp"

namespace mf {

void LevelManager::Awake() {
  Instance = this;
}

void LevelManager::Start() {
  LoadPlayerData();
  RefreshXP();
}

void LevelManager::LoadPlayerData() {
  Prefs& prefs = engine().prefs();
  CurrentXP = prefs.GetInt(kXpKey, 0);
  Level = prefs.GetInt(kLevelKey, 1);
  initialPrize = prefs.GetInt(kPrizeKey, 9000);
  if (Level < 1) {
    // No table value exists below level 1; checking from there would pay prizes for nothing.
    engine().log.Error("Level: the stored level " + std::to_string(Level) + " is below 1; using 1");
    Level = 1;
  }
  if (initialPrize < 0) {
    // Prizes only grow from 9000: a negative base would take coins at the next level-up.
    engine().log.Error("initialPrize: the stored prize base " + std::to_string(initialPrize) +
                       " is below 0; using 9000");
    initialPrize = 9000;
  }
}

int LevelManager::MaxLevel() const {
  return XPComponent ? XPComponent->LevelCount(kTableName) : 0;
}

float LevelManager::NeededFor(int level) const {
  return XPComponent ? XPComponent->GetValue(kTableName, level) : -1.0f;
}

void LevelManager::RefreshXP() {
  CheckLevel();
  if (!XPSlider) return;
  // The maximum first: the bar clamps its value, and after a level-up the unreduced total must
  // show against the next level's value.
  if (AtMaxLevel()) {
    const int last = MaxLevel();
    XPSlider->maxValue = last > 0 ? NeededFor(last) : 1.0f;
    XPSlider->SetValueWithoutNotify(XPSlider->maxValue);
    return;
  }
  XPSlider->maxValue = NeededFor(Level);
  XPSlider->SetValueWithoutNotify(static_cast<float>(CurrentXP));
}

void LevelManager::CheckLevel() {
  Prefs& prefs = engine().prefs();
  // At the last level of the table there is nothing to reach; looking further would read −1
  // and raise the level at every merge.
  const float needed = AtMaxLevel() ? 0.0f : NeededFor(Level);
  if (!AtMaxLevel() && needed <= static_cast<float>(CurrentXP)) {
    Level = Level + 1;
    if (NewLevelDialog) NewLevelDialog->Show();
    if (NewLevelDialogText) NewLevelDialogText->text = std::to_string(Level);
    const float prize = static_cast<float>(initialPrize) * 2.5f;
    const int amount = ClampFloatToInt32(prize);
    // The dialog shows what is paid: past the 32-bit bound the raw prize would read "3B" while
    // 2,147,483,647 ("2B") reaches the coins.
    if (NewLevelPrizeText) {
      NewLevelPrizeText->text = CurrencyFormatter::FormatCurrency(static_cast<float>(amount));
    }
    initialPrize = amount;
    // Written before the coins: AddCurrency's flush then carries level, XP and prize base with
    // the prize, so no crash can pay it twice.
    prefs.SetInt(kPrizeKey, initialPrize);
    prefs.SetInt(kXpKey, CurrentXP);
    prefs.SetInt(kLevelKey, Level);
    if (CurrencyManager::Instance) {
      CurrencyManager::Instance->AddCurrency(amount);
    } else {
      engine().log.Error("Level: no coin manager to pay the level-up prize to");
    }
    for (const auto& listener : onLevelUp) listener(Level);
  }
  prefs.SetInt(kXpKey, CurrentXP);
  prefs.SetInt(kLevelKey, Level);
  ShowLevel();
}

void LevelManager::IncreaseXP(int /*xp*/) {
  if (CurrentXP <= kInt32Max - 10) CurrentXP += 10;
  RefreshXP();
}

void LevelManager::ShowLevel() {
  if (!LevelText) return;
  LevelText->text = AtMaxLevel() ? Tr("MAX") : std::to_string(Level);
}

}  // namespace mf
