#include "economy/currency_manager.hpp"

#include <algorithm>
#include <climits>

#include "economy/currency_formatter.hpp"
#include "platform/engine.hpp"
#include "platform/text.hpp"

namespace mf {

namespace {
int Saturate(long long value) {
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
}  // namespace

void CurrencyManager::Awake() {
  Instance = this;
}

void CurrencyManager::Start() {
  LoadBalance();
  if (currentBalanceText) {
    currentBalanceText->text =
        CurrencyFormatter::FormatCurrency(static_cast<float>(currentBalance));
  }
}

void CurrencyManager::LoadBalance() {
  // A component whose start step runs after ours may pay coins first; reading the store then,
  // not later, keeps that payment from being overwritten by the stored balance.
  if (loaded_) return;
  loaded_ = true;
  currentBalance = engine().prefs().GetInt(currencyName, startingBalance);
}

void CurrencyManager::AddCurrency(int amount) {
  LoadBalance();
  currentBalance = Saturate(static_cast<long long>(currentBalance) + amount);
  StoreAndShow();
}

void CurrencyManager::SubtractCurrency(int amount) {
  LoadBalance();
  currentBalance = Saturate(static_cast<long long>(currentBalance) - amount);
  StoreAndShow();
}

void CurrencyManager::StoreAndShow() {
  Prefs& prefs = engine().prefs();
  prefs.SetInt(currencyName, currentBalance);
  if (!prefs.Save()) engine().log.Error("The coins could not be saved: " + prefs.lastError());
  if (currentBalanceText) {
    currentBalanceText->text =
        CurrencyFormatter::FormatCurrency(static_cast<float>(currentBalance));
  }
}

}  // namespace mf
