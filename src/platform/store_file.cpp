/*
 * Builds the names of the store's files. Exists and FreeName look at the disk but create nothing,
 * so a name found free is not reserved for the caller.
 */
#include "platform/store_file.hpp"

#include <ctime>
#include <system_error>

namespace mf::store_file {
namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

fs::path WithSuffix(const fs::path& path, const char* suffix) {
  return fs::path(path.string() + suffix);
}

fs::path FreeName(const fs::path& file, const char* kind) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32] = {};
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = file.string() + kind + stamp;

  fs::path target;
  for (int n = 1;; ++n) {
    target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    bool taken = Exists(target);
    // The side files' names must be free as well, or a store put at target would find a stranger's
    // log beside it.
    for (const char* suffix : kSideFiles) taken = taken || Exists(WithSuffix(target, suffix));
    if (!taken) return target;
  }
}

}  // namespace mf::store_file
