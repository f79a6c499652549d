// The <size=N> mark-up of Text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.hpp"

namespace {

// Checks that mf::ParseTextMarkup cuts a string into runs of text and size, and that
// StripTextMarkup leaves just the text those runs would show. Runs parses with a fixed base size
// and copies each result into a Span, whose defaulted equality lets whole vectors be compared in
// one step. PrintTo makes a mismatch readable.
struct Span {
  std::string text;
  float size;
  bool operator==(const Span&) const = default;
};

// The 40 passed here is the base size, so the 40s expected in the table below depend on it.
std::vector<Span> Runs(std::string_view text) {
  std::vector<Span> out;
  for (const mf::TextRun& r : mf::ParseTextMarkup(text, 40)) out.push_back({r.text, r.size});
  return out;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Span.
void PrintTo(const Span& r, std::ostream* os) {
  *os << "{\"" << r.text << "\", " << r.size << "}";
}

TEST(TextMarkup, SplitsIntoRunsAndKeepsBrokenTagsAsText) {
  struct Case {
    const char* text;
    std::vector<Span> runs;
  };
  const Case cases[] = {
      {"", {}},
      {"plain", {{"plain", 40}}},
      {"BEGINS IN\n<size=150>4</size>", {{"BEGINS IN\n", 40}, {"4", 150}}},
      {"a<size=20>b</size>c", {{"a", 40}, {"b", 20}, {"c", 40}}},
      {"<size=12.5>x</size>", {{"x", 12.5f}}},
      {"a<size=60>b<size=80>c</size>d</size>e",
       {{"a", 40}, {"b", 60}, {"c", 80}, {"d", 60}, {"e", 40}}},
      // a run at the base size joins its neighbours; empty runs vanish
      {"a<size=40>b</size>c<size=9></size>d", {{"abcd", 40}}},
      // not tags: kept letter for letter
      {"<size=>x</size>", {{"<size=>x</size>", 40}}},
      {"<size=big>x</size>", {{"<size=big>x</size>", 40}}},
      {"<size=-5>x</size>", {{"<size=-5>x</size>", 40}}},
      {"<size=0>x</size>", {{"<size=0>x</size>", 40}}},
      {"<size=1e3>x</size>", {{"<size=1e3>x</size>", 40}}},
      {"<size=1.2.3>x</size>", {{"<size=1.2.3>x</size>", 40}}},
      {"<size=10 x", {{"<size=10 x", 40}}},
      {"<b>bold</b> 3 < 4 > 2", {{"<b>bold</b> 3 < 4 > 2", 40}}},
      // tags without a partner
      {"x</size>y", {{"x</size>y", 40}}},
      {"<size=90>never closed", {{"<size=90>never closed", 40}}},
      {"<size=90>a<size=50>b</size>", {{"<size=90>a", 40}, {"b", 50}}},
      {"<size=50>a</size></size>", {{"a", 50}, {"</size>", 40}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Runs(c.text), c.runs);
  }
}

TEST(TextMarkup, StripKeepsWhatTheRunsShow) {
  EXPECT_EQ(mf::StripTextMarkup("BEGINS IN\n<size=150>4</size>"), "BEGINS IN\n4");
  // The two openings take the first two closings; the third closing has no partner left and stays
  // as text.
  EXPECT_EQ(mf::StripTextMarkup("<size=9>a<size=8>b</size></size>c</size>"), "abc</size>");
  EXPECT_EQ(mf::StripTextMarkup("<size=x>y"), "<size=x>y");
}

}  // namespace
