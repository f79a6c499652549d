#pragma once
// CurrencyFormatter: the short number text in which every coin amount and price is shown.
//
//   below 1000        the number itself: 999, -5000 (every negative value lands here)
//   1000 and above    whole thousands, millions, ... with a suffix, rounded down:
//                     1999 -> "1K", 2500000000 -> "2B", 3e38 -> "300Ud"
//   infinity or NaN   "N/A"
// Suffixes: K M B T Q Qu S Sp O N D Ud. The bounds up to 10^15 are compared as 32-bit floats
// (so the float nearest 10^12 already counts as "T": it shows "0T"), the larger ones as doubles.
#include <string>

namespace mf {

class CurrencyFormatter {
 public:
  /// What the text of a value is made of: its row (-1 for the plain number, the row count for
  /// "N/A") and the number written before the suffix (the value itself on the plain row).
  /// Two values with equal keys read the same, so a label asked to show a new value every frame
  /// (a count running up to the balance) compares keys and formats only when the key changes.
  struct TextKey {
    int row = 0;
    double amount = 0;
    bool operator==(const TextKey&) const = default;
  };

  static std::string FormatCurrency(float value);
  /// The key of FormatCurrency(value), without making the text (a few comparisons).
  static TextKey KeyOf(float value);
};

}  // namespace mf
