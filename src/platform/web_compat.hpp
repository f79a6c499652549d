#pragma once
// What the browser build's C++ library (Emscripten 3.1.6, clang 14) lacks and the engine uses:
// the coroutine names in std (that clang still finds them in std::experimental), and float
// to_chars / from_chars. The web build includes this header first in every file; the desktop
// build never sees it.
#ifdef __EMSCRIPTEN__
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <experimental/coroutine>
#include <string>
#include <system_error>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;

/// The shortest text that reads back as the same float, as std::to_chars gives it: the fewest
/// digits that round-trip, written plainly ("10", "0.1") unless the exponent form is shorter
/// ("1e-07").
inline to_chars_result to_chars(char* first, char* last, float value) {
  char text[64];
  int length = 0;
  int digits = 1;
  for (; digits <= 9; ++digits) {
    length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  if (value != 0 && std::isfinite(value)) {
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
    char plain[64];
    const int plainLength =
        std::snprintf(plain, sizeof plain, "%.*f", decimals, static_cast<double>(value));
    if (plainLength > 0 && plainLength < static_cast<int>(sizeof plain) && plainLength <= length &&
        std::strtof(plain, nullptr) == value) {
      std::memcpy(text, plain, plainLength);
      length = plainLength;
    }
  }
  if (length <= 0 || length > last - first) return {last, errc::value_too_large};
  std::memcpy(first, text, length);
  return {first + length, errc()};
}

/// A decimal float at the start of [first, last) (no leading blanks or '+', as std::from_chars).
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  if (first == last || *first == ' ' || *first == '+') return {first, errc::invalid_argument};
  const std::string text(first, last);
  char* end = nullptr;
  const float read = std::strtof(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  value = read;
  return {first + (end - text.c_str()), errc()};
}
}  // namespace std
#endif
