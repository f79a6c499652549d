#pragma once
// StoreBackups: the last good copies of the store, in a folder of their own
// (DATA/backups/prefs-YYYYMMDD-HHMMSS.sqlite3, "-2", "-3"… when a name is taken).
//
// A copy is made with SQLite's online backup API, so it is a consistent snapshot even of a
// store in WAL mode with a log beside it, and only the newest kKeep copies are kept (older
// ones are deleted: they are copies, never the player's only bytes). Newest means the latest
// modification time, the name breaking ties.
#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace mf {

class StoreBackups {
 public:
  static constexpr std::size_t kKeep = 3;

  explicit StoreBackups(std::filesystem::path folder) : folder_(std::move(folder)) {}

  /// Copies the open store `db` into a new backup and drops the copies beyond kKeep. Returns
  /// the new file, or empty with `error` set.
  std::filesystem::path Make(sqlite3* db, std::string* error) const;
  /// The backups, newest first.
  std::vector<std::filesystem::path> Newest() const;
  /// When `backup` was taken, as the player reads it ("2025-03-14 09:26").
  static std::string TakenAt(const std::filesystem::path& backup);

  /// Copies the store file `from` into `to` (made or replaced) through the backup API. False
  /// with `error` set when `from` cannot be read or `to` cannot be written.
  static bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::string* error);
  /// Copies the open store `db` into the file `to` (made or replaced).
  static bool CopyOpen(sqlite3* db, const std::filesystem::path& to, std::string* error);

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace mf
