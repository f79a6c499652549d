#pragma once
// The sqlite3 shell run on a data folder's store, as a player or a script would read it from
// outside the game while it runs or after it ends.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace mf::test {

/// What `sqlite3 DIR/prefs.sqlite3 "SQL"` prints, its errors included.
inline std::string SqliteShell(const std::filesystem::path& dir, const std::string& sql) {
  const std::string command =
      "sqlite3 '" + (dir / "prefs.sqlite3").string() + "' \"" + sql + "\" 2>&1";
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  std::array<char, 512> line{};
  while (pipe && std::fgets(line.data(), line.size(), pipe)) out += line.data();
  if (pipe) ::pclose(pipe);
  return out;
}

}  // namespace mf::test
