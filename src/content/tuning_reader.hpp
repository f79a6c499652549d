#pragma once
// The tuning file's reader and writer. A tuning file is one JSON object whose keys name the
// fields of Tuning, nested ({"enemies": {"knight": {"health": 80}}}) or dotted
// ({"enemies.knight.health": 80}), in any mix; it may name any subset of the fields, and what it
// does not name keeps its value. Every key must be known and every value of its field's type
// and range, or nothing of the file is taken and the answer is one line naming the file, the
// key and what was expected:
//   tuning.json: key 'enemies.knight.health': expected a whole number from 1 to 2147483647, got
//   "abc"
#include <filesystem>
#include <string>
#include <string_view>

#include "content/tuning.hpp"

namespace mf::content {

/// Applies the JSON object `text` onto `tuning`. `fileName` is only named in the message.
/// Returns "" when the whole file was taken, else the one-line message (and `tuning` is as it
/// was).
std::string ApplyTuning(std::string_view text, const std::string& fileName, Tuning& tuning);

/// Reads the file at `path` and applies it as ApplyTuning does; a file that cannot be read
/// is an error too. The message names the file as `path` spells it.
std::string ApplyTuningFile(const std::filesystem::path& path, Tuning& tuning);

/// Every field of `tuning` as pretty JSON (nested objects, two spaces, in the order of Tuning's
/// groups), ending in a newline. Feeding it back to ApplyTuning gives the same Tuning.
std::string TuningJson(const Tuning& tuning);

}  // namespace mf::content
