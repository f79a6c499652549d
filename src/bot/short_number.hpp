#pragma once
// ShortNumber: reads back the game's short number text ("950", "12K", "3M") the way a player
// reads it: as the range of amounts the text can stand for. "12K" is any amount from 12,000 to
// 12,999, since the game cuts amounts down to whole thousands, millions and so on.
#include <cstdint>
#include <string_view>

namespace mf::bot {

struct ShortNumber {
  std::int64_t low = 0;   ///< the least amount the text can mean
  std::int64_t high = 0;  ///< the greatest
  bool valid = false;     ///< false for text that is not a short number ("", "N/A")

  /// The range of `text`; surrounding blanks are ignored.
  static ShortNumber Parse(std::string_view text);
  /// Exactly one amount (no suffix).
  bool exact() const { return valid && low == high; }
};

}  // namespace mf::bot
