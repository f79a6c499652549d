#pragma once
// What the browser build's C++ library (Emscripten 3.1.6, clang 14) lacks and the engine uses:
// the coroutine names in std (that clang still finds them in std::experimental), and float
// to_chars / from_chars. The web build includes this header first in every file; the desktop
// build never sees it.
#ifdef __EMSCRIPTEN__
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <experimental/coroutine>
#include <string>
#include <system_error>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;

/// The shortest "%g" text that reads back as the same float (what std::to_chars promises, bar
/// the choice between plain and exponent forms for very large or small values).
inline to_chars_result to_chars(char* first, char* last, float value) {
  char text[32];
  int length = 0;
  for (int digits = 1; digits <= 9; ++digits) {
    length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  if (length <= 0 || length > last - first) return {last, errc::value_too_large};
  for (int i = 0; i < length; ++i) first[i] = text[i];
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
