#pragma once
// JSON string lists: how a list of names is kept in a single Prefs string. The text is plain
// JSON, so a save stays readable with the sqlite3 shell or any JSON tool.
#include <optional>
#include <string>
#include <vector>

namespace mf {

/// The list as compact JSON: `["a","b"]`, no white space; `[]` for an empty list. Text that is
/// valid UTF-8 is written unchanged (not \u-escaped) and reads back exactly; a byte that is not
/// valid UTF-8 is written as U+FFFD rather than failing. Never throws.
std::string WriteStringList(const std::vector<std::string>& items);

/// The list in `json`, or nullopt unless the whole text is one JSON array whose every element
/// is a string (so `{}`, `[1]`, `["a",2]`, `["a"] x` and text that is not JSON are all
/// refused). White space around tokens is allowed. Never throws.
std::optional<std::vector<std::string>> ReadStringList(const std::string& json);

}  // namespace mf
