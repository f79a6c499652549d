#pragma once
// Prefs: the persistent key-value store of named integers and strings.
//
// Writes are held in memory and visible to reads at once; Save() commits every pending write
// in one transaction. The store is one SQLite file, prefs.sqlite3, with one table
// `prefs(key TEXT PRIMARY KEY, value ANY) STRICT`: integers are stored as INTEGER and strings
// as TEXT, so `sqlite3 prefs.sqlite3 'select * from prefs'` shows a save as it is. Reading an
// integer from a key that holds text (or the reverse) gives the default.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace mf {

class Prefs {
 public:
  using Value = std::variant<int, std::string>;

  /// A store that lives only in memory (tests). Save() keeps nothing.
  static std::unique_ptr<Prefs> InMemory();

  struct OpenResult {
    std::unique_ptr<Prefs> prefs;  ///< null when the folder cannot be used (see error)
    std::string error;             ///< why the store could not be opened (exit 1), or ""
    std::string warning;           ///< a store file moved aside, for the log and the player
  };
  /// Opens (or makes) `dataDir`/prefs.sqlite3, holding a lock on the folder so a second game
  /// on the same folder is refused. A file that is not a readable store is moved aside as
  /// prefs.sqlite3.broken-YYYYMMDD-HHMMSS (nothing is deleted) and a fresh store is begun.
  static OpenResult Open(const std::filesystem::path& dataDir);

  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;
  ~Prefs();

  int GetInt(const std::string& key, int defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  /// Writes the pending values to disk in one transaction. False (with lastError()) on failure;
  /// the values stay pending.
  bool Save();
  const std::string& lastError() const { return lastError_; }
  /// Number of writes not yet saved.
  std::size_t pendingCount() const { return pending_.size(); }
  /// Every key with its value, pending writes included, in key order.
  void ForEach(const std::function<void(const std::string&, const Value&)>& visit) const;
  /// The store's file, or empty for an in-memory store.
  const std::filesystem::path& path() const { return path_; }

 private:
  Prefs() = default;
  struct Db;
  std::unique_ptr<Db> db_;
  std::filesystem::path path_;
  std::map<std::string, Value> values_;   // what is on disk (as last loaded/saved) + pending
  std::map<std::string, Value> pending_;  // written since the last Save
  std::string lastError_;
  int lockFd_ = -1;
};

}  // namespace mf
