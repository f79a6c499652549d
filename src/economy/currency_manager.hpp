#pragma once
// CurrencyManager: the player's coins, one 32-bit balance stored under `currencyName` and
// flushed to disk at every change, shown in short number text.
//
// Sums that would leave the 32-bit range stop at its bound (2,147,483,647 or
// −2,147,483,648) instead of wrapping round. Callers check a price against currentBalance
// before they subtract; SubtractCurrency itself lets the balance go negative.
#include <string>

#include "platform/component.hpp"
#include "platform/ref.hpp"

namespace mf {

class Text;

class CurrencyManager : public Component {
 public:
  /// The coin key in the store.
  std::string currencyName = "Coins";
  /// The balance of a store without the coin key.
  int startingBalance = 220;
  int currentBalance = 0;
  Ref<Text> currentBalanceText;
  /// The live coin manager, set when it is created.
  static inline Ref<CurrencyManager> Instance;

  void Awake() override;
  /// Reads the balance (once) and shows it.
  void Start() override;

  /// Adds `amount` (which may be negative), stores the balance and flushes the store, which also
  /// carries every other write made before it. Shows the new balance.
  void AddCurrency(int amount);
  /// Subtracts `amount`, stores, flushes and shows, like AddCurrency.
  void SubtractCurrency(int amount);
  int GetCurrencyBalance() const { return currentBalance; }

 private:
  void LoadBalance();
  void StoreAndShow();
  bool loaded_ = false;
};

}  // namespace mf
