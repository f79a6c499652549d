// Opening the store: the data folder and its locks, a file judged before SQLite touches it,
// a damaged one moved aside and the newest good backup put in its place.
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/catalogue.hpp"
#include "platform/prefs.hpp"
#include "platform/prefs_connection.hpp"
#include "platform/store_backups.hpp"
#include "platform/store_copy.hpp"
#include "platform/store_file.hpp"

namespace mf {
namespace fs = std::filesystem;
using store_file::Exists;
using store_file::FreeName;
using store_file::kSideFiles;
using store_file::Quoted;
using store_file::WithSuffix;

namespace {

constexpr const char* kFileName = "prefs.sqlite3";
constexpr const char* kLockName = ".lock";
constexpr const char* kBackupFolder = "backups";

// How long a write waits for another connection (say, the sqlite3 shell left in a transaction)
// before Save() gives up. Save runs on the game thread, so this is kept well under a second.
constexpr int kBusyTimeoutMs = 200;

// The page size of a new store file, 1 KB (see Opener::Run).
constexpr const char* kNewStorePageSize = "PRAGMA page_size=1024";

std::string FolderError(const fs::path& dir, const std::string& why) {
  return "cannot use the data folder " + Quoted(dir) + ": " + why;
}

// SQLite counts every allocation under a process-wide mutex, for sqlite3_memory_used(), which
// this game never asks; a commit makes a dozen allocations. The count can be switched off only
// before SQLite starts, which the store's first open does: in a process that started it
// already (a test that opened a file first) the call fails and the count stays on, with the
// same results.
void LeaveSqliteMemoryUncounted() {
  static const int once = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  (void)once;
}

// Result codes that mean "this file is not a store we can read", as opposed to "we could not
// get at it right now" (busy, out of disk, no permission). Only the first kind is moved aside:
// a sound store that is merely locked must never be pushed out of the way.
bool MeansUnreadable(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return true;
    default:
      return false;
  }
}

bool EqualsNoCase(const unsigned char* text, const char* expected) {
  if (!text) return false;
  std::string a(reinterpret_cast<const char*>(text));
  std::string b(expected);
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// Why `file` is plainly not a store, judged before SQLite sees it, or nullopt. SQLite must not
// be the first to open such a file: it treats a one-byte file as an empty database and writes
// over it, resets a -shm it finds beside any file, and deletes a -wal beside an empty one, and
// all of those are the player's bytes.
std::optional<std::string> ForeignFile(const fs::path& file) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (!fs::exists(status)) return std::nullopt;  // nothing there yet: a new store
  if (!fs::is_regular_file(status)) return "it is not a regular file";
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec) return std::nullopt;  // let SQLite report why it cannot be read
  if (size == 0) {
    // An empty file is a new store, unless a log was left beside it: SQLite never writes a log
    // before the file's first page, so that log is not ours.
    const std::uintmax_t logSize = fs::file_size(WithSuffix(file, "-wal"), ec);
    if (!ec && logSize > 0) return "an empty file with a write-ahead log beside it";
    return std::nullopt;
  }
  static constexpr char kMagic[] = "SQLite format 3";  // with its NUL, the first 16 bytes
  char head[sizeof kMagic] = {};
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) return std::nullopt;  // no permission is not damage: SQLite says why
  in.read(head, sizeof head);
  if (in.gcount() != static_cast<std::streamsize>(sizeof head) ||
      std::memcmp(head, kMagic, sizeof head) != 0) {
    return "it does not start like an SQLite database";
  }
  return std::nullopt;
}

// What opening the file came to: a ready connection with its rows, a file to move aside, or a
// plain failure.
struct OpenAttempt {
  // Unreadable: move it aside. Refused: a newer format, leave it be. Failed: cannot get at it.
  enum class Outcome { Ready, Unreadable, Refused, Failed } outcome = Outcome::Failed;
  std::string reason;
  DbHandle db;
  std::map<std::string, Prefs::Value> values;
  std::map<std::string, std::string> unusable;  // key → what it holds, for the error line
};

class Opener {
 public:
  explicit Opener(const fs::path& file) : file_(file) {}

  OpenAttempt Run() {
    if (std::optional<std::string> reason = ForeignFile(file_)) {
      Failed(SQLITE_NOTADB, *reason);
      return std::move(attempt_);
    }

    LeaveSqliteMemoryUncounted();
    sqlite3* raw = nullptr;
    // NOMUTEX: a Prefs is used from one thread, the game's, so SQLite's lock around every call
    // on the connection would guard nothing.
    const int rc =
        sqlite3_open_v2(file_.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    attempt_.db.reset(raw);  // the handle must be closed even when the open failed
    if (rc != SQLITE_OK) {
      Failed(rc);
      return std::move(attempt_);
    }
    sqlite3_extended_result_codes(db(), 1);
    sqlite3_busy_timeout(db(), kBusyTimeoutMs);

    // Read before writing anything: a broken file is moved aside as it was found, and a newer
    // save is left exactly as it is.
    if (!QuickCheck() || !CheckShape() || !CheckOwner()) return std::move(attempt_);

    // A new store is made with pages of 1 KB, not SQLite's 4 KB: a commit writes and
    // checksums whole pages, and the game's few dozen short rows fit in one page of 1 KB. A store
    // made earlier keeps its own page size (the pragma changes nothing in a file with pages);
    // any SQLite reads either.
    //
    // WAL with synchronous=NORMAL: a commit is in the log before Save() returns, so it survives
    // the process being killed, and it costs no fsync (only checkpoints sync). A power cut (or
    // the system going down) can lose every commit since the last checkpoint, which SQLite runs
    // when the log reaches 1000 pages: with a page or two a Save, up to about 1000 commits. It
    // cannot corrupt the file.
    if (!Exec(kNewStorePageSize) || !Exec("PRAGMA journal_mode=WAL") ||
        !Exec("PRAGMA synchronous=NORMAL") ||
        !Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value ANY) STRICT") ||
        !Mark() || !Load()) {
      return std::move(attempt_);
    }
    attempt_.outcome = OpenAttempt::Outcome::Ready;
    return std::move(attempt_);
  }

 private:
  sqlite3* db() const { return attempt_.db.get(); }

  // Records why the file cannot be used and lets go of it (a broken file is moved aside next,
  // which needs it closed).
  bool Failed(int rc, std::string reason = "") {
    if (reason.empty()) reason = db() ? sqlite3_errmsg(db()) : sqlite3_errstr(rc);
    attempt_.outcome =
        MeansUnreadable(rc) ? OpenAttempt::Outcome::Unreadable : OpenAttempt::Outcome::Failed;
    attempt_.reason = std::move(reason);
    attempt_.db.reset();
    attempt_.values.clear();
    return false;
  }

  Statement Prepare(const char* sql, int* rc) {
    sqlite3_stmt* raw = nullptr;
    *rc = sqlite3_prepare_v2(db(), sql, -1, &raw, nullptr);
    return Statement(raw);
  }

  bool Exec(const char* sql) {
    const int rc = sqlite3_exec(db(), sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK || Failed(rc);
  }

  // A real read of every page: sqlite3_open alone accepts any file, even one of random bytes.
  bool QuickCheck() {
    int rc = SQLITE_OK;
    Statement check = Prepare("PRAGMA quick_check", &rc);
    if (rc != SQLITE_OK) return Failed(rc);
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return Failed(rc);
    const unsigned char* first = sqlite3_column_text(check.get(), 0);
    if (!EqualsNoCase(first, "ok")) {
      return Failed(SQLITE_CORRUPT,
                    std::string("integrity check: ") +
                        (first ? reinterpret_cast<const char*>(first) : "no answer"));
    }
    return true;
  }

  // A `prefs` table made by something else (other columns, not STRICT, a view) would take our
  // writes in ways we cannot read back, so it counts as unreadable. No table at all is fine.
  bool CheckShape() {
    int rc = SQLITE_OK;
    Statement table = Prepare(
        "SELECT type, strict FROM pragma_table_list WHERE schema = 'main' AND name = 'prefs' "
        "COLLATE NOCASE",
        &rc);
    if (rc != SQLITE_OK) return Failed(rc);
    rc = sqlite3_step(table.get());
    if (rc == SQLITE_DONE) return true;
    if (rc != SQLITE_ROW) return Failed(rc);
    const bool isStrictTable = EqualsNoCase(sqlite3_column_text(table.get(), 0), "table") &&
                               sqlite3_column_int(table.get(), 1) == 1;
    if (!isStrictTable) return Failed(SQLITE_FORMAT, "the prefs table is not a STRICT table");

    Statement columns = Prepare("SELECT name, type, pk FROM pragma_table_info('prefs')", &rc);
    if (rc != SQLITE_OK) return Failed(rc);
    int count = 0;
    bool keyOk = false;
    bool valueOk = false;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
      ++count;
      const unsigned char* name = sqlite3_column_text(columns.get(), 0);
      const unsigned char* type = sqlite3_column_text(columns.get(), 1);
      const int pk = sqlite3_column_int(columns.get(), 2);
      if (EqualsNoCase(name, "key")) keyOk = EqualsNoCase(type, "TEXT") && pk == 1;
      if (EqualsNoCase(name, "value")) valueOk = EqualsNoCase(type, "ANY") && pk == 0;
    }
    if (rc != SQLITE_DONE) return Failed(rc);
    if (count != 2 || !keyOk || !valueOk) {
      return Failed(SQLITE_FORMAT,
                    "the prefs table has other columns than (key TEXT PRIMARY "
                    "KEY, value ANY)");
    }
    return true;
  }

  int PragmaNumber(const char* sql) {
    int rc = SQLITE_OK;
    Statement pragma = Prepare(sql, &rc);
    if (rc != SQLITE_OK || sqlite3_step(pragma.get()) != SQLITE_ROW) return 0;
    return sqlite3_column_int(pragma.get(), 0);
  }

  // Whose file this is. Ours: our application_id, or (a save from before the mark) no id and
  // nothing but our table. Anything else belongs to another program and is moved aside, never
  // written into. A newer save format than ours is refused untouched.
  bool CheckOwner() {
    applicationId_ = PragmaNumber("PRAGMA application_id");
    userVersion_ = PragmaNumber("PRAGMA user_version");
    int rc = SQLITE_OK;
    Statement others = Prepare(
        "SELECT count(*) FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%' AND "
        "(tbl_name <> 'prefs' COLLATE NOCASE)",
        &rc);
    if (rc != SQLITE_OK) return Failed(rc);
    if (sqlite3_step(others.get()) != SQLITE_ROW) return Failed(sqlite3_errcode(db()));
    const int otherThings = sqlite3_column_int(others.get(), 0);

    char id[16] = {};
    std::snprintf(id, sizeof id, "0x%08X", static_cast<unsigned>(applicationId_));
    if (applicationId_ != 0 && applicationId_ != Prefs::kApplicationId) {
      return Failed(SQLITE_FORMAT,
                    std::string("it belongs to another program (application id ") + id + ")");
    }
    if (applicationId_ == 0 && otherThings > 0) {
      return Failed(SQLITE_FORMAT, "it holds other tables and is not marked as a Mergefort save");
    }
    if (applicationId_ == Prefs::kApplicationId && userVersion_ > Prefs::kSaveFormat) {
      attempt_.outcome = OpenAttempt::Outcome::Refused;
      attempt_.reason = "it was saved by a newer Mergefort (save format " +
                        std::to_string(userVersion_) + "; this game reads up to format " +
                        std::to_string(Prefs::kSaveFormat) + "); it was left as it is";
      attempt_.db.reset();
      return false;
    }
    return true;
  }

  // A new store, or an older one of ours, is marked as this game's in the save format it has.
  bool Mark() {
    if (applicationId_ == Prefs::kApplicationId && userVersion_ == Prefs::kSaveFormat) return true;
    const std::string mark = "PRAGMA application_id = " + std::to_string(Prefs::kApplicationId) +
                             "; PRAGMA user_version = " + std::to_string(Prefs::kSaveFormat);
    return Exec(mark.c_str());
  }

  bool Load() {
    int rc = SQLITE_OK;
    Statement select = Prepare("SELECT key, value FROM prefs", &rc);
    if (rc != SQLITE_OK) return Failed(rc);
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
      const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
      if (!keyText) continue;
      std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0)));
      switch (sqlite3_column_type(select.get(), 1)) {
        case SQLITE_INTEGER: {
          // The game only ever writes 32-bit values; a bigger one was typed in by hand.
          const std::int64_t wide = sqlite3_column_int64(select.get(), 1);
          attempt_.values[std::move(key)] = static_cast<int>(std::clamp<std::int64_t>(
              wide, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
          break;
        }
        case SQLITE_TEXT: {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
          const auto size = static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 1));
          attempt_.values[std::move(key)] = std::string(text ? text : "", text ? size : 0);
          break;
        }
        case SQLITE_FLOAT: {
          // A whole number typed in as 5000.0 is that number; a fraction is nothing we wrote.
          const double real = sqlite3_column_double(select.get(), 1);
          if (std::isfinite(real) && real == std::floor(real)) {
            attempt_.values[std::move(key)] = static_cast<int>(std::clamp<double>(
                real, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
          } else {
            attempt_.unusable[std::move(key)] =
                "the fraction " +
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1)));
          }
          break;
        }
        case SQLITE_BLOB:
          attempt_.unusable[std::move(key)] = "a blob";
          break;
        default:
          attempt_.unusable[std::move(key)] = "NULL";
          break;
      }
    }
    return rc == SQLITE_DONE || Failed(rc);
  }

  fs::path file_;
  OpenAttempt attempt_;
  int applicationId_ = 0;
  int userVersion_ = 0;
};

// Moves `file` (and its side files) to file.broken-YYYYMMDD-HHMMSS, or ...-HHMMSS-N when that
// name is taken. Returns the new name, or "" with `error` set.
fs::path MoveAside(const fs::path& file, std::string* error) {
  const fs::path target = FreeName(file, ".broken-");

  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    *error = "cannot move the unreadable prefs file " + Quoted(file) + " to " + Quoted(target) +
             ": " + ec.message();
    return {};
  }
  for (const char* suffix : kSideFiles) {
    const fs::path side = WithSuffix(file, suffix);
    if (!Exists(side)) continue;
    fs::rename(side, WithSuffix(target, suffix), ec);
    if (ec) {
      *error = "cannot move " + Quoted(side) + " aside: " + ec.message();
      return {};
    }
  }
  return target;
}

// Puts the newest backup that opens as a good store of ours in `file`'s place, leaving
// `attempt` open on it. Returns when that backup was taken, or "" when no backup would do.
std::string RestoreNewestBackup(const fs::path& dataDir, const fs::path& file, OpenAttempt* attempt,
                                std::string* skipped) {
  const auto opensWell = [&] {
    OpenAttempt restored = Opener(file).Run();
    if (restored.outcome != OpenAttempt::Outcome::Ready) return false;
    *attempt = std::move(restored);
    return true;
  };
  return StoreBackups(dataDir / kBackupFolder).RestoreNewest(file, opensWell, skipped);
}

// Whether a damaged store was moved aside in `dataDir` at some earlier start.
bool SetAsideEarlier(const fs::path& dataDir) {
  const std::string prefix = std::string(kFileName) + ".broken-";
  std::error_code ec;
  for (fs::directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().rfind(prefix, 0) == 0) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<Prefs> Prefs::InMemory() {
  return std::unique_ptr<Prefs>(new Prefs());
}

Prefs::OpenResult Prefs::Open(const fs::path& dataDir) {
  OpenResult result;
  try {
    if (dataDir.empty()) {
      result.error = "no data folder is known: pass --data-dir or set MERGEFORT_DATA_DIR";
      return result;
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (!ec && !fs::is_directory(dataDir, ec) && !ec) {
      ec = std::make_error_code(std::errc::not_a_directory);
    }
    if (ec) {
      result.error = FolderError(dataDir, ec.message());
      return result;
    }

    std::unique_ptr<Prefs> prefs(new Prefs());
    // Taking the folder's lock is also the first write into the folder, so a read-only folder
    // is reported here, naming the folder rather than some file in it.
    std::string lockError;
    switch (prefs->folderLock_.Acquire(dataDir / kLockName, &lockError)) {
      case FileLock::Result::Locked:
        break;
      case FileLock::Result::Taken:
        result.error =
            "another Mergefort is already running with the data folder " + Quoted(dataDir);
        return result;
      case FileLock::Result::Failed:
        result.error = FolderError(dataDir, lockError);
        return result;
    }
    prefs->path_ = dataDir / kFileName;
    // The store file's own lock: another folder can reach the same file (a symlink to it, a
    // hard link), and two games must never write one store.
    if (!prefs->LockFile(&result.error)) return result;

    // What a copy cut short by a kill left behind is of no use to anyone.
    StoreCopy::RemoveStale(dataDir);
    StoreCopy::RemoveStale(dataDir / kBackupFolder);

    OpenAttempt attempt = Opener(prefs->path_).Run();
    bool restored = false;
    std::string skipped;  // files in the backups left alone, for the log
    // Puts the newest good backup in the store's place, or begins a fresh store when none will
    // do; either way the lock goes with the file replaced, so the one now there is taken.
    const auto restore = [&] {
      const std::string from = RestoreNewestBackup(dataDir, prefs->path_, &attempt, &skipped);
      restored = !from.empty();
      if (restored) {
        result.warning += " and the backup of " + from + " was restored";
        result.notice = Format(Tr("Save unreadable: the backup of {0} is back."), from);
      } else {
        attempt = Opener(prefs->path_).Run();
      }
      return prefs->fileLock_.Covers(prefs->path_) || prefs->LockFile(&result.error);
    };
    if (attempt.outcome == OpenAttempt::Outcome::Unreadable) {
      std::string moveError;
      const fs::path aside = MoveAside(prefs->path_, &moveError);
      if (aside.empty()) {
        result.error = moveError;
        return result;
      }
      result.warning = "the prefs file " + Quoted(prefs->path_) + " could not be read (" +
                       attempt.reason + "); it was moved to " + Quoted(aside);
      if (!restore()) return result;
      if (!restored) {
        result.warning += " and a fresh one was begun";
        result.notice = Tr("Your save could not be read; a new game begins.");
      }
    } else if (attempt.outcome == OpenAttempt::Outcome::Ready && attempt.values.empty() &&
               attempt.unusable.empty() && SetAsideEarlier(dataDir)) {
      // An empty store (or none) beside a damaged one set aside: the start that moved it was
      // cut short before the backup was back, or could not put it back (a full disk). The
      // backup is put back now, where a new game would otherwise begin.
      attempt.db.reset();
      for (const char* suffix : kSideFiles) fs::remove(WithSuffix(prefs->path_, suffix), ec);
      result.warning = "the prefs file " + Quoted(prefs->path_) +
                       " was missing or empty beside a damaged one set aside earlier";
      if (!restore()) return result;
      if (!restored) result.warning.clear();  // no backup: the empty store is all there is
    }
    if (attempt.outcome != OpenAttempt::Outcome::Ready) {
      result.error = "cannot open the prefs file " + Quoted(prefs->path_) + ": " + attempt.reason;
      return result;
    }
    // Each start keeps a copy of the store it found good (a restored one is a copy already).
    if (!restored && !attempt.values.empty()) {
      std::string backupError;
      if (StoreBackups(dataDir / kBackupFolder)
              .Make(attempt.db.get(), &backupError, &skipped)
              .empty()) {
        result.warning += (result.warning.empty() ? "" : "; ") + backupError;
      }
    }
    if (!skipped.empty()) {
      result.warning += (result.warning.empty() ? "" : "; ") + ("backups: " + skipped);
    }

    auto db = std::make_unique<Db>();
    db->handle = std::move(attempt.db);
    const std::pair<Statement*, const char*> statements[] = {
        {&db->begin, "BEGIN IMMEDIATE"},
        {&db->upsert,
         "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
         "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&db->commit, "COMMIT"},
        {&db->rollback, "ROLLBACK"},
    };
    for (const auto& [statement, sql] : statements) {
      sqlite3_stmt* raw = nullptr;
      const int rc =
          sqlite3_prepare_v3(db->handle.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
      statement->reset(raw);
      if (rc != SQLITE_OK) {
        result.error = "cannot open the prefs file " + Quoted(prefs->path_) + ": " +
                       sqlite3_errmsg(db->handle.get());
        return result;
      }
    }
    prefs->db_ = std::move(db);
    for (const auto& [key, value] : attempt.values) prefs->fromFile_.insert(key);
    prefs->values_ = std::move(attempt.values);
    prefs->unusable_ = std::move(attempt.unusable);
    result.prefs = std::move(prefs);
  } catch (const std::exception& e) {
    // Only allocation or path conversion can throw here; the caller still gets a plain answer.
    result.prefs.reset();
    result.error = FolderError(dataDir, e.what());
  }
  return result;
}

Prefs::~Prefs() {
  // Close the store before letting go of the locks, so no second game can open it mid-close
  // (and so the file lock's descriptor outlives SQLite's own locks on the file).
  db_.reset();
  fileLock_.Release();
  folderLock_.Release();
}

bool Prefs::LockFile(std::string* error) {
  std::string why;
  switch (fileLock_.Acquire(path_, &why)) {
    case FileLock::Result::Locked:
      return true;
    case FileLock::Result::Taken:
      *error = "another Mergefort is already running with the save file " + Quoted(path_) +
               " (through another data folder)";
      return false;
    case FileLock::Result::Failed:
      *error = "cannot use the save file " + Quoted(path_) + ": " + why;
      return false;
  }
  return false;
}

}  // namespace mf
