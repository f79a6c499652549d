#pragma once
// StoreBackups: the last good copies of the store, in a folder of their own
// (DATA/backups/prefs-YYYYMMDD-HHMMSS.sqlite3, the time in UTC, "-2", "-3"… when a name is
// taken).
//
// A copy is written whole or not at all (StoreCopy), and only the newest kKeep copies are
// kept (older ones are deleted: they are copies, never the player's only bytes). Newest goes
// by the time in the name, never by the file's modification time, which a copying tool or a
// restored folder may set to anything; a name whose time is later than now was written under
// a clock set wrong, and counts as older than every name up to now, so a clock set right
// again keeps its new backups. The backup just made is always kept.
//
// Only regular files named like a backup whose header marks them as a whole store of this
// game count as backups: nothing else in the folder is restored, counted or deleted (each is
// named in the `skipped` line). A backups folder that is a symbolic link is not followed.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct sqlite3;

namespace mf {

class StoreBackups {
 public:
  static constexpr std::size_t kKeep = 3;

  explicit StoreBackups(std::filesystem::path folder) : folder_(std::move(folder)) {}

  /// Copies the open store `db` into a new backup and drops the backups beyond kKeep. Returns
  /// the new file, or empty with `error` set. `skipped` (when given) hears of the files left
  /// alone, for the log.
  std::filesystem::path Make(sqlite3* db, std::string* error, std::string* skipped = nullptr) const;
  /// The backups, newest first.
  std::vector<std::filesystem::path> Newest(std::string* skipped = nullptr) const;
  /// Copies the newest backup over `store` (whole or not at all) and asks `opensWell` whether
  /// the copy serves; one that does not is removed and the next backup tried. Returns when the
  /// backup that serves was taken (TakenAt), or "" when none did (then `store` is not there).
  std::string RestoreNewest(const std::filesystem::path& store,
                            const std::function<bool()>& opensWell,
                            std::string* skipped = nullptr) const;
  /// When `backup` was taken, by its name, in local time as the player reads it
  /// ("2025-03-14 09:26").
  static std::string TakenAt(const std::filesystem::path& backup);

  const std::filesystem::path& folder() const { return folder_; }

 private:
  /// The folder, unless it is a symbolic link or not a folder (then `why` says so).
  bool Usable(std::string* why) const;

  std::filesystem::path folder_;
};

}  // namespace mf
