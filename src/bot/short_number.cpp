/*
 * Turns short number text into the range of amounts it can stand for. Parse trims blanks, takes an
 * optional minus sign, gathers digits, then compares the whole remainder with the suffix table. An
 * early return for unreadable or oversized text leaves valid false, which is set only once both
 * bounds are known.
 */
#include "bot/short_number.hpp"

#include <array>
#include <limits>

namespace mf::bot {

namespace {

struct Suffix {
  std::string_view text;
  int powerOfThousand;
};
// Longest first, so "Qu" is not read as "Q" followed by junk.
constexpr std::array<Suffix, 12> kSuffixes{{{"Qu", 6},
                                            {"Sp", 8},
                                            {"Ud", 12},
                                            {"K", 1},
                                            {"M", 2},
                                            {"B", 3},
                                            {"T", 4},
                                            {"Q", 5},
                                            {"S", 7},
                                            {"O", 9},
                                            {"N", 10},
                                            {"D", 11}}};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\n')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

}  // namespace

ShortNumber ShortNumber::Parse(std::string_view text) {
  text = Trim(text);
  ShortNumber out;
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  std::int64_t digits = 0;
  std::size_t used = 0;
  // Tested before each multiplication: with digits at most kCap, digits * 10 + 9 still fits in 64
  // bits.
  constexpr std::int64_t kCap = std::numeric_limits<std::int64_t>::max() / 10 - 10;
  while (used < text.size() && text[used] >= '0' && text[used] <= '9') {
    if (digits > kCap) return out;
    digits = digits * 10 + (text[used] - '0');
    ++used;
  }
  if (used == 0) return out;
  std::string_view rest = text.substr(used);
  if (rest.empty()) {
    out.low = out.high = negative ? -digits : digits;
    out.valid = true;
    return out;
  }
  if (negative) return out;  // the game writes negative amounts without a suffix
  for (const Suffix& s : kSuffixes) {
    if (rest != s.text) continue;
    std::int64_t unit = 1;
    for (int i = 0; i < s.powerOfThousand; ++i) {
      // Six steps reach 10^18, which fits; a seventh would not, so suffixes of power 7 and up come
      // back invalid.
      if (unit > std::numeric_limits<std::int64_t>::max() / 1000) return out;  // past any int
      unit *= 1000;
    }
    // The spare 1 leaves room for high as well as low: "8Qu" passes, "9Qu" does not.
    if (digits > std::numeric_limits<std::int64_t>::max() / unit - 1) return out;
    out.low = digits * unit;
    out.high = out.low + unit - 1;
    out.valid = true;
    return out;
  }
  return out;
}

}  // namespace mf::bot
