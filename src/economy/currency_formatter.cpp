#include "economy/currency_formatter.hpp"

#include <charconv>
#include <cmath>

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

std::string CurrencyFormatter::FormatCurrency(float value) {
  if (value < 1000.0f) return PlainText(value);
  const double wide = static_cast<double>(value);
  for (const Row& row : kRows) {
    const bool below = row.asFloat ? value < static_cast<float>(row.bound) : wide < row.bound;
    if (!below) continue;
    const double quotient = std::floor(wide / row.divisor);
    return std::to_string(static_cast<long long>(quotient)) + row.suffix;
  }
  return "N/A";  // infinity and NaN
}

}  // namespace mf
