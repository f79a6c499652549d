#include "platform/data_dir.hpp"

#include <cstdlib>

namespace mf {
namespace {

// An unset variable and one set to "" mean the same to the player: "not chosen".
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

}  // namespace

std::filesystem::path ResolveDataDir(const std::string& flagValue) {
  if (!flagValue.empty()) return flagValue;
  if (std::string dir = Env("MERGEFORT_DATA_DIR"); !dir.empty()) return dir;
  if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
    return std::filesystem::path(xdg) / "mergefort";
  }
  if (std::string home = Env("HOME"); !home.empty()) {
    return std::filesystem::path(home) / ".local" / "share" / "mergefort";
  }
  return {};
}

}  // namespace mf
