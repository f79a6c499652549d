#pragma once
// CurrencyManager: the player's coins, one 32-bit balance stored under `currencyName` and
// flushed to disk at every change, shown in short number text.
//
// The label counts up to a higher balance over kCountSeconds of real time (a gain reads as coins
// arriving); a lower balance shows at once (spending is the player's own act). Only the shown
// text moves: currentBalance and the store always hold the balance itself.
//
// Sums that would leave the 32-bit range stop at its bound (2,147,483,647 or
// −2,147,483,648) instead of wrapping round. Callers check a price against currentBalance
// before they subtract; SubtractCurrency itself lets the balance go negative.
#include <string>

#include "economy/currency_formatter.hpp"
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
  /// Real seconds the label takes to count up to a new, higher balance.
  static constexpr double kCountSeconds = 0.5;
  /// The live coin manager, set when it is created.
  static inline Ref<CurrencyManager> Instance;

  void Awake() override;
  /// Reads the balance (once) and shows it.
  void Start() override;
  /// Counts the label on toward the balance.
  void Update() override;

  /// Adds `amount` (which may be negative), stores the balance and flushes the store, which also
  /// carries every other write made before it. Shows the new balance.
  void AddCurrency(int amount);
  /// Subtracts `amount`, stores, flushes and shows, like AddCurrency.
  void SubtractCurrency(int amount);
  int GetCurrencyBalance() const { return currentBalance; }

 private:
  void LoadBalance();
  void StoreAndShow();
  // Starts the label toward currentBalance: at once when lower, counting when higher.
  void ShowBalance();
  void ShowValue(long long value);
  bool loaded_ = false;
  long long shown_ = 0;  // the amount the label reads
  // The label last written and the key of its text. The label is this manager's alone, so
  // while both stay the same its text does too.
  Ref<Text> labelWritten_;
  CurrencyFormatter::TextKey writtenKey_;
  long long countFrom_ = 0;  // where the running count began
  double counted_ = 0;       // real seconds of the running count
  bool counting_ = false;
};

}  // namespace mf
