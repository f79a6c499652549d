#include "economy/currency_manager.hpp"

#include <algorithm>

#include "economy/currency_formatter.hpp"
#include "platform/engine.hpp"
#include "platform/saturating.hpp"
#include "platform/text.hpp"

namespace mf {

void CurrencyManager::Awake() {
  Instance = this;
}

void CurrencyManager::Start() {
  LoadBalance();
  // The balance the game starts with is shown as it is; only later gains count up.
  counting_ = false;
  ShowValue(currentBalance);
}

void CurrencyManager::Update() {
  if (!counting_) return;
  counted_ += engine().time.unscaledDeltaTime;
  const double k = std::min(1.0, counted_ / kCountSeconds);
  ShowValue(countFrom_ + static_cast<long long>((currentBalance - countFrom_) * k));
  counting_ = k < 1;
}

void CurrencyManager::ShowBalance() {
  if (currentBalance <= shown_) {
    counting_ = false;
    ShowValue(currentBalance);
    return;
  }
  // A gain during a count goes on from what the label reads now.
  countFrom_ = shown_;
  counted_ = 0;
  counting_ = true;
}

void CurrencyManager::ShowValue(long long value) {
  shown_ = value;
  if (!currentBalanceText) return;
  // A count past a thousand moves the amount every frame and the text ("12K") seldom: the text
  // is made only when its key changes, or when the label is another one than last written.
  const float amount = static_cast<float>(value);
  const CurrencyFormatter::TextKey key = CurrencyFormatter::KeyOf(amount);
  if (labelWritten_ == currentBalanceText && key == writtenKey_) return;
  currentBalanceText->text = CurrencyFormatter::FormatCurrency(amount);
  labelWritten_ = currentBalanceText;
  writtenKey_ = key;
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
  currentBalance = BoundedAdd(currentBalance, amount);
  StoreAndShow();
}

void CurrencyManager::SubtractCurrency(int amount) {
  LoadBalance();
  currentBalance = BoundedAdd(currentBalance, -static_cast<long long>(amount));
  StoreAndShow();
}

void CurrencyManager::StoreAndShow() {
  Prefs& prefs = engine().prefs();
  prefs.SetInt(currencyName, currentBalance);
  if (!prefs.Save()) engine().log.Error("The coins could not be saved: " + prefs.lastError());
  ShowBalance();
}

}  // namespace mf
