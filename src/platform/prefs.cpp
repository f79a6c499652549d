// The store's values, read and written in memory, and saving them: every pending write in one
// transaction, or none.
#include "platform/prefs.hpp"

#include <sqlite3.h>

#include <limits>
#include <string>

#include "platform/prefs_connection.hpp"
#include "platform/store_copy.hpp"
#include "platform/store_file.hpp"

namespace mf {
namespace fs = std::filesystem;
using store_file::FreeName;
using store_file::Quoted;

namespace {

// What a failed write means to the player, in a few words.
std::string ProblemFor(int rc) {
  switch (rc & 0xff) {
    case SQLITE_FULL:
      return "the disk is full";
    case SQLITE_READONLY:
      return "the save file is read-only";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "another program holds the save file";
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN:
      return "no permission to write the save";
    case SQLITE_CONSTRAINT:
      return "the save file refused the write";
    case SQLITE_IOERR:
      return "the disk reported an error";
    default:
      return "the save file reported an error";
  }
}

// The number `text` spells exactly (an optional minus sign and decimal digits, in range).
std::optional<int> ExactInteger(const std::string& text) {
  if (text.empty() || text.size() > 11) return std::nullopt;
  std::size_t at = text[0] == '-' ? 1 : 0;
  if (at == text.size()) return std::nullopt;
  long long number = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return std::nullopt;
    number = number * 10 + (text[at] - '0');
  }
  if (text[0] == '-') number = -number;
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(number);
}

}  // namespace

void Prefs::Unusable(const std::string& key, const std::string& what) const {
  if (!reported_.insert(key).second) return;
  keepAside_ = true;
  if (onProblem) {
    onProblem("the store's " + key + " holds " + what +
              ", which the game cannot use; it counts as missing, and the file as it was is "
              "kept aside before the next save");
  }
}

int Prefs::GetInt(const std::string& key, int defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    if (const auto bad = unusable_.find(key); bad != unusable_.end()) Unusable(key, bad->second);
    return defaultValue;
  }
  if (const int* value = std::get_if<int>(&it->second)) return *value;
  const std::string& text = std::get<std::string>(it->second);
  if (std::optional<int> number = ExactInteger(text)) return *number;
  if (fromFile_.count(key)) Unusable(key, "the text '" + text + "' where a number belongs");
  return defaultValue;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    if (const auto bad = unusable_.find(key); bad != unusable_.end()) Unusable(key, bad->second);
    return defaultValue;
  }
  if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
  if (fromFile_.count(key)) {
    Unusable(key,
             "the number " + std::to_string(std::get<int>(it->second)) + " where a text belongs");
  }
  return defaultValue;
}

void Prefs::SetInt(const std::string& key, int value) {
  Set(key, Value(value));
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  Set(key, Value(value));
}

void Prefs::Set(const std::string& key, Value value) {
  auto [it, added] = values_.try_emplace(key, value);
  if (!added) {
    // The value this game last saved under the key, written again: the file holds it already.
    // (A value read from the file may have been read as another kind: that one is written.)
    if (it->second == value && !pending_.count(key) && !fromFile_.count(key)) return;
    it->second = value;
  }
  ++revision_;
  pending_.insert_or_assign(key, std::move(value));
  if (!fromFile_.empty()) fromFile_.erase(key);
  if (!unusable_.empty()) unusable_.erase(key);
}

bool Prefs::HasKey(const std::string& key) const {
  return values_.count(key) != 0;
}

void Prefs::KeepBadValuesAside() {
  if (!keepAside_ || !db_) return;
  keepAside_ = false;
  // A copy, not a move: the store stays in use, and the copy holds every value as found.
  const fs::path copy = FreeName(path_, ".bad-value-");
  std::string error;
  if (!StoreCopy::FromOpen(db_->handle.get(), copy, &error)) {
    if (onProblem) onProblem("cannot keep the store aside as " + Quoted(copy) + ": " + error);
  } else if (onProblem) {
    onProblem("the store as it was is kept as " + Quoted(copy));
  }
}

bool Prefs::Save() {
  if (!db_ || pending_.empty()) {
    pending_.clear();  // an in-memory store has nowhere to keep them
    lastError_.clear();
    saveProblem_.clear();
    return true;
  }
  KeepBadValuesAside();
  std::string failure;
  int failed = Commit(&failure);
  // A full disk: the log keeps every commit since the last checkpoint (which comes at a
  // thousand pages), and a commit that fails never reaches one, so every later commit would
  // fail too. Moving the log into the file and truncating it gives its space back.
  if ((failed & 0xff) == SQLITE_FULL &&
      sqlite3_wal_checkpoint_v2(db_->handle.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                nullptr) == SQLITE_OK) {
    failure.clear();
    failed = Commit(&failure);
  }
  if (failed != SQLITE_OK) {
    lastError_ = "cannot save the prefs to " + Quoted(path_) + ": " + failure;
    saveProblem_ = ProblemFor(failed);
    if (onSave) onSave(false);
    return false;
  }
  pending_.clear();
  lastError_.clear();
  saveProblem_.clear();
  if (onSave) onSave(true);
  return true;
}

int Prefs::Commit(std::string* failure) {
  sqlite3* db = db_->handle.get();
  int failureCode = SQLITE_OK;
  // Steps a prepared statement to its end and readies it for the next use.
  const auto run = [&](sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE && failureCode == SQLITE_OK) {
      *failure = sqlite3_errmsg(db);
      failureCode = rc;
    }
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
  };

  bool ok = run(db_->begin.get());
  sqlite3_stmt* upsert = db_->upsert.get();
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    const std::string& key = it->first;
    // SQLITE_STATIC: the strings outlive the step; the bindings are cleared before they change.
    int rc = sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) {
      if (const int* number = std::get_if<int>(&it->second)) {
        rc = sqlite3_bind_int64(upsert, 2, *number);
      } else {
        const std::string& text = std::get<std::string>(it->second);
        rc = sqlite3_bind_text64(upsert, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
      }
    }
    if (rc != SQLITE_OK) {
      *failure = sqlite3_errmsg(db);
      failureCode = rc;
      ok = false;
      break;
    }
    ok = run(upsert);
  }
  sqlite3_clear_bindings(upsert);
  if (ok) ok = run(db_->commit.get());

  if (!ok) {
    // Still inside the transaction (a failed COMMIT leaves it open too): undo it all, so the
    // file holds either every pending write or none, and try again at the next Save.
    if (!sqlite3_get_autocommit(db)) run(db_->rollback.get());
    return failureCode == SQLITE_OK ? SQLITE_ERROR : failureCode;
  }
  return SQLITE_OK;
}

bool Prefs::HoldExclusively() {
  if (!db_) return true;
  sqlite3* db = db_->handle.get();
  // The mode only takes hold at the next transaction: an empty write transaction takes the
  // lock now, so a reader that comes later is refused rather than racing the first save.
  const char* steps[] = {"PRAGMA locking_mode=EXCLUSIVE", "BEGIN IMMEDIATE", "COMMIT"};
  for (const char* sql : steps) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
      lastError_ = "cannot hold the prefs file " + Quoted(path_) + ": " + sqlite3_errmsg(db);
      if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_exec(db, "PRAGMA locking_mode=NORMAL", nullptr, nullptr, nullptr);
      return false;
    }
  }
  return true;
}

void Prefs::ForEach(const std::function<void(const std::string&, const Value&)>& visit) const {
  for (const auto& [key, value] : values_) visit(key, value);
}

}  // namespace mf
