#include "frontend/art_check.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

namespace mf::frontend {

namespace {

bool Digit(char c) {
  return c >= '0' && c <= '9';
}
bool HexDigit(char c) {
  return Digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The number that starts at `at` (a digit, or a point before one), read as far as SVG numbers
// go: digits, a fraction, an exponent. Returns where it ends; `value` is +inf when it does not
// fit a double.
std::size_t ReadNumber(std::string_view s, std::size_t at, double& value) {
  std::size_t end = at;
  bool tiny = false;  // a negative exponent: out of range means too small, not too large
  while (end < s.size() && Digit(s[end])) ++end;
  if (end < s.size() && s[end] == '.') {
    ++end;
    while (end < s.size() && Digit(s[end])) ++end;
  }
  if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
    std::size_t e = end + 1;
    if (e < s.size() && (s[e] == '+' || s[e] == '-')) tiny = s[e++] == '-';
    if (e < s.size() && Digit(s[e])) {
      end = e;
      while (end < s.size() && Digit(s[end])) ++end;
    } else {
      tiny = false;
    }
  }
  const std::errc ec = std::from_chars(s.data() + at, s.data() + end, value).ec;
  if (ec == std::errc::result_out_of_range) {
    value = tiny ? 0 : INFINITY;
  } else if (ec != std::errc()) {
    value = 0;  // a lone point
  }
  return std::max(end, at + 1);
}

// The dash patterns' periods: the sums of every stroke-dasharray list, as an attribute or in
// a style. Returns the shortest non-zero one, or +inf.
double ShortestDashPeriod(std::string_view s) {
  double shortest = INFINITY;
  constexpr std::string_view kKey = "stroke-dasharray";
  for (std::size_t at = s.find(kKey); at != std::string_view::npos; at = s.find(kKey, at + 1)) {
    std::size_t i = at + kKey.size();
    while (i < s.size() &&
           (s[i] == ' ' || s[i] == '=' || s[i] == ':' || s[i] == '"' || s[i] == '\''))
      ++i;
    double sum = 0;
    int count = 0;
    while (i < s.size()) {
      const char c = s[i];
      if (c == ' ' || c == ',' || c == '+' || c == '-' || c == '\t' || c == '\n') {
        ++i;
      } else if (Digit(c) || (c == '.' && i + 1 < s.size() && Digit(s[i + 1]))) {
        double v = 0;
        i = ReadNumber(s, i, v);
        sum += std::abs(v);
        ++count;
      } else {
        break;
      }
    }
    // An odd list is repeated to make the pattern; a zero sum means no dashes at all.
    if (count % 2 == 1) sum *= 2;
    if (sum > 0) shortest = std::min(shortest, sum);
  }
  return shortest;
}

// True when a gradient ends up with exactly one colour stop, which the SVG library's
// rasteriser reads past (it takes the stop after the last). The library's reading of tags is
// followed: a tag runs from '<' to the next '>', tags starting "!" or "?" (comments, doctype)
// are skipped, names are case-sensitive, and every <stop> joins the gradient begun last,
// inside it or not. No stops at all is fine: such a gradient is not drawn.
bool AGradientHasOneStop(std::string_view svg) {
  std::vector<int> stops;  // per gradient, in the order they begin
  for (std::size_t open = svg.find('<'); open != std::string_view::npos;) {
    const std::size_t close = svg.find('>', open + 1);
    if (close == std::string_view::npos) break;  // an unfinished tag is never read
    std::size_t i = open + 1;
    while (i < close && std::isspace(static_cast<unsigned char>(svg[i]))) ++i;
    std::size_t end = i;
    while (end < close && !std::isspace(static_cast<unsigned char>(svg[end])) && svg[end] != '/' &&
           svg[end] != '\0')
      ++end;
    const std::string_view name = svg.substr(i, end - i);
    if (name == "linearGradient" || name == "radialGradient") {
      stops.push_back(0);
    } else if (name == "stop" && !stops.empty()) {
      ++stops.back();
    }
    open = svg.find('<', close + 1);
  }
  return std::find(stops.begin(), stops.end(), 1) != stops.end();
}

}  // namespace

std::string ArtProblem(std::string_view svg, Vector2 declaredSize) {
  if (svg.size() > kMaxArtBytes) return "larger than " + std::to_string(kMaxArtBytes) + " bytes";
  std::size_t numbers = 0;
  for (std::size_t i = 0; i < svg.size();) {
    const char c = svg[i];
    if (c == '#') {
      // A colour (#1e4000) or a character reference (&#x1e;): digits that are no number.
      ++i;
      if (i < svg.size() && (svg[i] == 'x' || svg[i] == 'X')) ++i;
      while (i < svg.size() && HexDigit(svg[i])) ++i;
      continue;
    }
    if (!Digit(c) && !(c == '.' && i + 1 < svg.size() && Digit(svg[i + 1]))) {
      ++i;
      continue;
    }
    double value = 0;
    const std::size_t end = ReadNumber(svg, i, value);
    if (!std::isfinite(value) || std::abs(value) > kMaxArtNumber) {
      return "the number " + std::string(svg.substr(i, std::min<std::size_t>(end - i, 24))) +
             " is out of range";
    }
    if (++numbers > kMaxArtNumbers)
      return "more than " + std::to_string(kMaxArtNumbers) + " numbers";
    i = end;
  }
  const float side = std::max(declaredSize.x, declaredSize.y);
  const float shortSide = std::min(declaredSize.x, declaredSize.y);
  if (!(shortSide >= 1) || side > shortSide * kMaxArtAspect) {
    return "its size (" + std::to_string(declaredSize.x) + " x " + std::to_string(declaredSize.y) +
           ") is no picture's";
  }
  if (ShortestDashPeriod(svg) < side * kMinDashShare) return "a dash pattern too fine to draw";
  if (AGradientHasOneStop(svg)) return "a gradient with a single colour stop";
  return {};
}

}  // namespace mf::frontend
