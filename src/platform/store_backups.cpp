#include "platform/store_backups.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <system_error>

namespace mf {
namespace fs = std::filesystem;

namespace {

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, CloseDb>;

constexpr const char* kPrefix = "prefs-";
constexpr const char* kExtension = ".sqlite3";

std::string Stamp(std::time_t at, const char* format) {
  std::tm local{};
  localtime_r(&at, &local);
  char text[32] = {};
  std::strftime(text, sizeof text, format, &local);
  return text;
}

bool IsBackupName(const std::string& name) {
  return name.rfind(kPrefix, 0) == 0 && name.size() > std::string(kExtension).size() &&
         name.compare(name.size() - std::string(kExtension).size(), std::string::npos,
                      kExtension) == 0;
}

}  // namespace

bool StoreBackups::CopyOpen(sqlite3* db, const fs::path& to, std::string* error) {
  sqlite3* raw = nullptr;
  const int opened =
      sqlite3_open_v2(to.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  DbHandle target(raw);
  if (opened != SQLITE_OK) {
    *error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened);
    return false;
  }
  sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", db, "main");
  if (!backup) {
    *error = sqlite3_errmsg(target.get());
    return false;
  }
  const int stepped = sqlite3_backup_step(backup, -1);  // the store is small: all pages at once
  const int finished = sqlite3_backup_finish(backup);
  if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
    *error = sqlite3_errmsg(target.get());
    return false;
  }
  return true;
}

bool StoreBackups::CopyFile(const fs::path& from, const fs::path& to, std::string* error) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(from.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  DbHandle source(raw);
  if (opened != SQLITE_OK) {
    *error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened);
    return false;
  }
  return CopyOpen(source.get(), to, error);
}

fs::path StoreBackups::Make(sqlite3* db, std::string* error) const {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    *error = "cannot make the backup folder '" + folder_.string() + "': " + ec.message();
    return {};
  }
  const std::string base = kPrefix + Stamp(std::time(nullptr), "%Y%m%d-%H%M%S");
  fs::path target;
  for (int n = 1;; ++n) {
    target = folder_ / (base + (n == 1 ? "" : "-" + std::to_string(n)) + kExtension);
    if (!fs::exists(fs::symlink_status(target, ec))) break;
  }
  if (!CopyOpen(db, target, error)) {
    fs::remove(target, ec);
    *error = "cannot back the store up into '" + target.string() + "': " + *error;
    return {};
  }
  const std::vector<fs::path> all = Newest();
  for (std::size_t i = kKeep; i < all.size(); ++i) fs::remove(all[i], ec);
  return target;
}

std::vector<fs::path> StoreBackups::Newest() const {
  struct Found {
    fs::path path;
    fs::file_time_type time;
  };
  std::vector<Found> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || !IsBackupName(it->path().filename().string())) continue;
    found.push_back({it->path(), fs::last_write_time(it->path(), ec)});
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.time != b.time) return a.time > b.time;
    return a.path.filename().string() > b.path.filename().string();
  });
  std::vector<fs::path> out;
  for (Found& f : found) out.push_back(std::move(f.path));
  return out;
}

std::string StoreBackups::TakenAt(const fs::path& backup) {
  struct stat written {};
  if (::stat(backup.c_str(), &written) != 0) return "an earlier start";
  return Stamp(written.st_mtime, "%Y-%m-%d %H:%M");
}

}  // namespace mf
