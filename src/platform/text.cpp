#include "platform/text.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>

namespace mf {

namespace {

constexpr std::string_view kOpen = "<size=";
constexpr std::string_view kClose = "</size>";

// One piece of the text as the tag scanner sees it. A tag only becomes mark-up once it has
// been paired with its partner; until then it may still turn out to be plain text.
struct Token {
  enum class Kind { Plain, Open, Close } kind;
  std::size_t begin, end;  // the characters it covers in the source
  float size = 0;          // an Open tag's size
  bool paired = false;
};

// The size written in "<size=N>": digits with at most one decimal point, above zero. Signs,
// exponents, spaces and units are not accepted, so such tags stay readable as plain text.
bool ParseSize(std::string_view digits, float& out) {
  if (digits.empty()) return false;
  int points = 0, numerals = 0;
  for (char c : digits) {
    if (c == '.') {
      ++points;
    } else if (c >= '0' && c <= '9') {
      ++numerals;
    } else {
      return false;
    }
  }
  if (points > 1 || numerals == 0) return false;
  float value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return false;
  if (!std::isfinite(value) || value <= 0) return false;
  out = value;
  return true;
}

// Splits the text into plain stretches and candidate tags, then pairs each closing tag with
// the nearest open one before it. Whatever stays unpaired is plain text.
std::vector<Token> Tokenize(std::string_view text) {
  std::vector<Token> tokens;
  std::vector<std::size_t> open;  // indices of unpaired Open tokens, innermost last
  std::size_t plainFrom = 0, i = 0;
  auto flushPlain = [&](std::size_t upTo) {
    if (upTo > plainFrom) tokens.push_back({Token::Kind::Plain, plainFrom, upTo});
  };
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    std::string_view rest = text.substr(i);
    if (rest.starts_with(kClose)) {
      flushPlain(i);
      Token close{Token::Kind::Close, i, i + kClose.size()};
      if (!open.empty()) {
        tokens[open.back()].paired = true;
        close.paired = true;
        open.pop_back();
      }
      tokens.push_back(close);
      i = plainFrom = close.end;
      continue;
    }
    if (rest.starts_with(kOpen)) {
      std::size_t gt = rest.find('>');
      float size = 0;
      if (gt != std::string_view::npos &&
          ParseSize(rest.substr(kOpen.size(), gt - kOpen.size()), size)) {
        flushPlain(i);
        open.push_back(tokens.size());
        tokens.push_back({Token::Kind::Open, i, i + gt + 1, size});
        i = plainFrom = i + gt + 1;
        continue;
      }
    }
    ++i;
  }
  flushPlain(text.size());
  return tokens;
}

void Append(std::vector<TextRun>& runs, std::string_view piece, float size) {
  if (piece.empty()) return;
  if (!runs.empty() && runs.back().size == size) {
    runs.back().text.append(piece);
  } else {
    runs.push_back({std::string(piece), size});
  }
}

}  // namespace

std::vector<TextRun> ParseTextMarkup(std::string_view text, float baseSize) {
  std::vector<TextRun> runs;
  std::vector<float> sizes{baseSize};
  for (const Token& t : Tokenize(text)) {
    std::string_view source = text.substr(t.begin, t.end - t.begin);
    if (t.kind == Token::Kind::Plain || !t.paired) {
      Append(runs, source, sizes.back());
    } else if (t.kind == Token::Kind::Open) {
      sizes.push_back(t.size);
    } else {
      sizes.pop_back();
    }
  }
  return runs;
}

std::string StripTextMarkup(std::string_view text) {
  std::string out;
  for (const TextRun& run : ParseTextMarkup(text, 0)) out += run.text;
  return out;
}

}  // namespace mf
