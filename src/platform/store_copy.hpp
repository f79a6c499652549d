#pragma once
// StoreCopy: copies of the store file that are there whole or not at all.
//
// A copy is read through SQLite's online backup API, so it is a consistent snapshot even of a
// store in WAL mode with a log beside it. Its pages go to a temporary name beside the target
// (the target's name + kPartial), written with no journal; that file is synced, renamed over
// the target, and the folder synced. A process killed (or the power cut) at any moment thus
// leaves the target as it was or as the whole copy, never a torn file under the target's name.
// What a kill leaves under a temporary name is removed by RemoveStale, which each start calls
// while it holds the data folder.
#include <filesystem>
#include <string>

struct sqlite3;

namespace mf {

class StoreCopy {
 public:
  /// What a copy in progress adds to its target's name.
  static constexpr const char* kPartial = ".partial";

  /// Copies the open store `db` over the file `to` (made or replaced). False with `error` set
  /// when the copy cannot be written; `to` is then as it was.
  static bool FromOpen(sqlite3* db, const std::filesystem::path& to, std::string* error);
  /// The same from the store file `from`, read as it is on disk (a log beside it is not
  /// read), with nothing written beside it.
  static bool FromFile(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::string* error);
  /// Removes the copy `file` with the journal and logs SQLite may have left beside it.
  static void Remove(const std::filesystem::path& file);
  /// Removes from `folder` what copies cut short left: files named "prefs…" + kPartial, and
  /// their journals and logs. A folder that is a symbolic link is left alone.
  static void RemoveStale(const std::filesystem::path& folder);
  /// True when the header of `file` (a regular file, not a symbolic link) says it is a whole
  /// SQLite file marked with `applicationId`: the SQLite magic, that PRAGMA application_id,
  /// and no fewer bytes than the pages it counts. Read without SQLite, which would touch the
  /// files beside it.
  static bool IsWholeStoreOf(const std::filesystem::path& file, int applicationId);
  /// Makes the folder's entries (a file made, renamed or removed in it) survive a power cut.
  static void SyncFolder(const std::filesystem::path& folder);
};

}  // namespace mf
