/*
 * Checks that string lists written as JSON read back unchanged, and that reading accepts nothing
 * but an array of strings. The writer takes any bytes without throwing; the reader reports refusal
 * as an empty optional, which is distinct from an empty list.
 */
#include "platform/json_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using List = std::vector<std::string>;

TEST(JsonListTest, WritesCompactJson) {
  EXPECT_EQ(mf::WriteStringList({"a", "b"}), R"(["a","b"])");
  EXPECT_EQ(mf::WriteStringList({}), "[]");
  EXPECT_EQ(mf::WriteStringList({"two words", "é"}), R"(["two words","é"])");
}

TEST(JsonListTest, EveryListReadsBackAsItWasWritten) {
  // The string with a NUL inside is given its length, 10, since a plain literal would end at the
  // NUL.
  const List lists[] = {
      {},
      {""},
      {"a", "a", ""},
      {"quote \" backslash \\ slash /", "new\nline\ttab"},
      {std::string("nul\0inside", 10), "\x01\x1f"},
      {"крепость", "城", "🏰"},
  };
  for (const List& list : lists) {
    const std::string json = mf::WriteStringList(list);
    // Control characters are escaped, so a list always stays on one line.
    EXPECT_EQ(json.find_first_of("\n\t"), std::string::npos) << json;
    EXPECT_EQ(mf::ReadStringList(json), list) << json;
  }
}

TEST(JsonListTest, BadUtf8IsWrittenWithoutThrowing) {
  const std::string json = mf::WriteStringList({"ok", "bad \xff byte"});
  const std::optional<List> read = mf::ReadStringList(json);
  ASSERT_TRUE(read.has_value()) << json;
  // Only the count is checked for the damaged string; its neighbour must survive exactly.
  EXPECT_EQ(read->size(), 2u);
  EXPECT_EQ(read->at(0), "ok");
}

TEST(JsonListTest, AnythingButAnArrayOfStringsIsRefused) {
  const char* refused[] = {
      "{}", "[1]", "not json",   R"(["a",2])", R"(["a",null])", R"([["a"]])", R"("a")",
      "",   "[",   R"(["a"] x)", R"(["a",])",  R"({"a":"b"})",  "null",       R"(["\x"])",
  };
  for (const char* text : refused) {
    EXPECT_EQ(mf::ReadStringList(text), std::nullopt) << text;
  }
  // Whitespace between tokens, newlines included, is no reason to refuse.
  EXPECT_EQ(mf::ReadStringList(" [ \"a\" ,\n\"b\" ] "), (List{"a", "b"}));
}

}  // namespace
