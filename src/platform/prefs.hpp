#pragma once
// Prefs: the persistent key-value store of named integers and strings.
//
// Writes are held in memory and visible to reads at once; Save() commits every pending write
// in one transaction. The store is one SQLite file, prefs.sqlite3, with one table
// `prefs(key TEXT PRIMARY KEY, value ANY) STRICT`: integers are stored as INTEGER and strings
// as TEXT, so `sqlite3 prefs.sqlite3 'select * from prefs'` shows a save as it is.
//
// Reading back what the file holds: an integer key that holds text spelling an exact integer
// ('5000', typed in by hand) reads as that number, and a REAL holding a whole number as that
// integer. Any other value of the wrong kind (text under an integer key, an integer under a
// string key, a fraction, a blob, NULL) reads as the default and is reported once through
// onProblem; before the next save overwrites anything, the file as it was is copied aside as
// prefs.sqlite3.bad-value-YYYYMMDD-HHMMSS. Values the game itself wrote this run are never
// reported: reading them as the other kind gives the default, quietly.
//
// The file marks itself ours: PRAGMA application_id = kApplicationId and user_version =
// kSaveFormat. See Open for what happens to files that are not ours.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "platform/file_lock.hpp"

namespace mf {

class Prefs {
 public:
  using Value = std::variant<int, std::string>;

  /// 'MRGF': what PRAGMA application_id holds in a store of this game.
  static constexpr int kApplicationId = 0x4D524746;
  /// The save format this game writes and reads (PRAGMA user_version).
  static constexpr int kSaveFormat = 1;

  /// A store that lives only in memory (tests). Save() keeps nothing.
  static std::unique_ptr<Prefs> InMemory();

  struct OpenResult {
    std::unique_ptr<Prefs> prefs;  ///< null when the folder cannot be used (see error)
    std::string error;             ///< why the store could not be opened (exit 1), or ""
    std::string warning;           ///< a store file moved aside, for the log
    std::string notice;            ///< the same for the player (a toast), or ""
  };
  /// Opens (or makes) `dataDir`/prefs.sqlite3. Refused (error, exit 1) while another game
  /// holds the folder or the store file itself (whatever path reaches it), and for a store of a
  /// newer save format than kSaveFormat, which is left untouched.
  ///
  /// A file that is not a readable store, or is another program's database (other tables and
  /// not our application_id, or another application_id), is moved aside as
  /// prefs.sqlite3.broken-YYYYMMDD-HHMMSS (nothing is deleted); the newest backup that opens
  /// as a good store takes its place (copied whole under a temporary name, then renamed: a
  /// kill meanwhile leaves no store rather than a torn one), else a fresh store is begun. A
  /// start that finds no store, or an empty one, beside such a broken file restores the
  /// backup too: the start that moved it aside was cut short. An older store of ours (our
  /// table, no application_id) is adopted and marked. What copies cut short left under their
  /// temporary names is removed.
  ///
  /// Every start that finds a store with something in it backs it up first
  /// (StoreBackups, `dataDir`/backups, the last three kept).
  static OpenResult Open(const std::filesystem::path& dataDir);

  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;
  ~Prefs();

  /// The integer under `key`, or `defaultValue` (see the header comment for values of the
  /// wrong kind).
  int GetInt(const std::string& key, int defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  /// Writing the value this game last saved under the key (and still holds) is no write: the
  /// file has it, so it is not pending and the next Save has nothing more to commit for it.
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  /// Writes the pending values to disk in one transaction. False (with lastError()) on failure;
  /// the values stay pending, for the next Save to try again. A commit refused for a full disk
  /// is tried once more after the log is checkpointed into the file and truncated (which gives
  /// its space back). onSave hears the outcome of every Save that had something to write.
  bool Save();
  const std::string& lastError() const { return lastError_; }
  /// Keeps the store file to this process until the store closes (SQLite's exclusive locking
  /// mode): a commit then takes and drops no file locks, which makes each Save cheaper. No other
  /// program can read the file meanwhile, not even the sqlite3 shell, so this is for runs that
  /// no one reads mid-way (the headless bot). A save is as safe as before: still the WAL journal
  /// with synchronous=NORMAL, each Save one commit. Takes the lock at once; false (with
  /// lastError()) when it cannot be had, and the store stays shared. An in-memory store: true.
  bool HoldExclusively();
  /// Why the last Save failed, in a few words for the player ("the disk is full"), or "".
  const std::string& saveProblem() const { return saveProblem_; }

  /// Told after each Save that had writes to commit: true when they reached the disk.
  std::function<void(bool saved)> onSave;
  /// Told of each stored value the game cannot use, once per key, as an error line.
  std::function<void(const std::string& error)> onProblem;
  /// Counts the writes: equal numbers mean no value has changed in between (saved or not).
  std::uint64_t revision() const { return revision_; }
  /// Number of writes not yet saved.
  std::size_t pendingCount() const { return pending_.size(); }
  /// Every key with its value, pending writes included, in key order.
  void ForEach(const std::function<void(const std::string&, const Value&)>& visit) const;
  /// The store's file, or empty for an in-memory store.
  const std::filesystem::path& path() const { return path_; }

 private:
  Prefs() = default;
  void Set(const std::string& key, Value value);
  /// Commits every pending write in one transaction, or none: SQLITE_OK, or SQLite's code for
  /// the failure with `failure` saying what it was.
  int Commit(std::string* failure);
  struct Db;
  /// Locks the store file itself (path_); false with `error` when another game holds it.
  bool LockFile(std::string* error);
  /// Reports the stored value of `key` (described as `what`) as unusable, once.
  void Unusable(const std::string& key, const std::string& what) const;
  /// Copies the file aside before a save writes over a value found unusable.
  void KeepBadValuesAside();

  std::unique_ptr<Db> db_;
  std::filesystem::path path_;
  std::map<std::string, Value> values_;   // what is on disk (as last loaded/saved) + pending
  std::map<std::string, Value> pending_;  // written since the last Save
  // Keys whose value came from the file and has not been written since: only these are judged.
  std::set<std::string> fromFile_;
  // Keys whose stored value is of no kind Prefs keeps (a fraction, a blob, NULL), described.
  std::map<std::string, std::string> unusable_;
  mutable std::set<std::string> reported_;
  mutable bool keepAside_ = false;  // a value was found unusable since the last copy aside
  std::uint64_t revision_ = 0;
  std::string lastError_;
  std::string saveProblem_;
  FileLock folderLock_;
  FileLock fileLock_;
};

}  // namespace mf
