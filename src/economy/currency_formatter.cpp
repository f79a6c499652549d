#include "economy/currency_formatter.hpp"

#include <charconv>
#include <cmath>
#include <iterator>

namespace mf {

namespace {

struct Row {
  double bound;  // the value is below it
  bool asFloat;  // compared as a 32-bit float
  double divisor;
  const char* suffix;
};

constexpr Row kRows[] = {
    {1e6, true, 1e3, "K"},    {1e9, true, 1e6, "M"},     {1e12, true, 1e9, "B"},
    {1e15, true, 1e12, "T"},  {1e18, false, 1e15, "Q"},  {1e21, false, 1e18, "Qu"},
    {1e24, false, 1e21, "S"}, {1e27, false, 1e24, "Sp"}, {1e30, false, 1e27, "O"},
    {1e33, false, 1e30, "N"}, {1e36, false, 1e33, "D"},  {1e39, false, 1e36, "Ud"},
};
constexpr int kRowCount = static_cast<int>(std::size(kRows));

// Whole numbers (what callers pass) as their digits; anything else in its shortest form.
std::string PlainText(float value) {
  if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 1e15f) {
    return std::to_string(static_cast<long long>(value));
  }
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("N/A");
}

}  // namespace

CurrencyFormatter::TextKey CurrencyFormatter::KeyOf(float value) {
  // -0 and 0 have equal keys, and both read "0".
  if (value < 1000.0f) return {-1, static_cast<double>(value)};
  const double wide = static_cast<double>(value);
  for (int i = 0; i < kRowCount; ++i) {
    const Row& row = kRows[i];
    const bool below = row.asFloat ? value < static_cast<float>(row.bound) : wide < row.bound;
    if (below) return {i, std::floor(wide / row.divisor)};
  }
  return {kRowCount, 0};  // infinity and NaN
}

std::string CurrencyFormatter::FormatCurrency(float value) {
  // Made from the key alone (the plain row from the value it holds), so equal keys give equal
  // texts by construction.
  const TextKey key = KeyOf(value);
  if (key.row < 0) return PlainText(value);
  if (key.row >= kRowCount) return "N/A";
  return std::to_string(static_cast<long long>(key.amount)) + kRows[key.row].suffix;
}

}  // namespace mf
