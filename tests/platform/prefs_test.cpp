#include "platform/prefs.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "platform/data_dir.hpp"
#include "platform/store_backups.hpp"

namespace fs = std::filesystem;

namespace {

// A folder of its own for each test, so tests can run in parallel and leave nothing behind.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    std::random_device random;
    path_ =
        fs::temp_directory_path() / ("mergefort-prefs-test-" + std::to_string(::getpid()) + "-" +
                                     std::to_string(counter++) + "-" + std::to_string(random()));
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  fs::path store() const { return path_ / "prefs.sqlite3"; }

 private:
  fs::path path_;
};

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A plain SQLite connection, to look at (or prepare) the file the way an outside tool would.
class Sql {
 public:
  explicit Sql(const fs::path& file) {
    sqlite3* raw = nullptr;
    sqlite3_open(file.c_str(), &raw);
    db_.reset(raw);
  }
  void Exec(const std::string& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (message ? message : "");
    sqlite3_free(message);
  }
  // The statement's result code, for a statement that is expected to fail.
  int Try(const std::string& sql) {
    return sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr) & 0xff;
  }
  // Each row as its columns joined with '|', like the sqlite3 shell prints them.
  std::vector<std::string> Rows(const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_.get());
      return rows;
    }
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    while (sqlite3_step(raw) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(raw); ++i) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, i));
        row += (i ? "|" : "") + std::string(text ? text : "NULL");
      }
      rows.push_back(row);
    }
    return rows;
  }

 private:
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> db_{nullptr, sqlite3_close};
};

std::unique_ptr<mf::Prefs> OpenOk(const fs::path& dir) {
  mf::Prefs::OpenResult result = mf::Prefs::Open(dir);
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.warning, "");
  EXPECT_NE(result.prefs, nullptr);
  return std::move(result.prefs);
}

// Runs `body` in a forked child and returns its wait status. The child never returns into
// GoogleTest: it ends through _exit or a signal, skipping every destructor.
int InChild(const std::function<void()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

// What a reader of the store sees, as "key=value" for ints and "key='value'" for strings.
std::vector<std::string> Listing(const mf::Prefs& prefs) {
  std::vector<std::string> out;
  prefs.ForEach([&](const std::string& key, const mf::Prefs::Value& value) {
    if (const int* number = std::get_if<int>(&value)) {
      out.push_back(key + "=" + std::to_string(*number));
    } else {
      out.push_back(key + "='" + std::get<std::string>(value) + "'");
    }
  });
  return out;
}

// The in-memory store and the file store must answer reads alike; both run this.
void CheckReadsFollowWrites(mf::Prefs& prefs) {
  prefs.SetInt("gold", 120);
  prefs.SetString("name", "Ada");
  EXPECT_EQ(prefs.GetInt("gold"), 120);
  EXPECT_EQ(prefs.GetString("name"), "Ada");
  EXPECT_TRUE(prefs.HasKey("gold"));
  EXPECT_TRUE(prefs.HasKey("name"));
  EXPECT_EQ(prefs.pendingCount(), 2u);

  // A key read as the other kind, or missing, gives the caller's default.
  EXPECT_EQ(prefs.GetInt("name", -7), -7);
  EXPECT_EQ(prefs.GetString("gold", "none"), "none");
  EXPECT_EQ(prefs.GetInt("missing", 3), 3);
  EXPECT_EQ(prefs.GetString("missing", "x"), "x");
  EXPECT_FALSE(prefs.HasKey("missing"));

  // Rewriting a key as the other kind replaces it; it still counts once as pending.
  prefs.SetString("gold", "lots");
  EXPECT_EQ(prefs.GetInt("gold", -1), -1);
  EXPECT_EQ(prefs.GetString("gold"), "lots");
  EXPECT_EQ(prefs.pendingCount(), 2u);

  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(prefs.pendingCount(), 0u);
  EXPECT_EQ(prefs.lastError(), "");
  EXPECT_EQ(prefs.GetString("gold"), "lots");
  EXPECT_EQ(Listing(prefs), (std::vector<std::string>{"gold='lots'", "name='Ada'"}));
}

TEST(PrefsTest, InMemoryStoreReadsFollowWrites) {
  std::unique_ptr<mf::Prefs> prefs = mf::Prefs::InMemory();
  CheckReadsFollowWrites(*prefs);
  EXPECT_TRUE(prefs->path().empty());
}

TEST(PrefsTest, FileStoreReadsFollowWrites) {
  TempDir dir;
  std::unique_ptr<mf::Prefs> prefs = OpenOk(dir.path());
  ASSERT_NE(prefs, nullptr);
  CheckReadsFollowWrites(*prefs);
  EXPECT_EQ(prefs->path(), dir.store());
}

TEST(PrefsTest, SavedValuesComeBackWithTheirOwnTypes) {
  TempDir dir;
  // Quotes and NUL bytes would break SQL built by splicing strings, so they are saved here.
  constexpr char kTricky[] = "it's \"quoted\"; DROP TABLE prefs; --\0tail";
  const std::string tricky(kTricky, sizeof kTricky - 1);
  {
    std::unique_ptr<mf::Prefs> prefs = OpenOk(dir.path());
    ASSERT_NE(prefs, nullptr);
    prefs->SetInt("gold", 5);
    prefs->SetInt("debt", -2147483647 - 1);
    prefs->SetString("motto", "");
    prefs->SetString("it's", tricky);
    prefs->SetString("город", "крепость");
    ASSERT_TRUE(prefs->Save()) << prefs->lastError();
    // A second save over saved keys takes the update path of the upsert.
    prefs->SetInt("gold", 6);
    ASSERT_TRUE(prefs->Save()) << prefs->lastError();
  }
  {
    Sql sql(dir.store());
    EXPECT_EQ(sql.Rows("SELECT key, typeof(value), value FROM prefs WHERE key <> 'it''s' "
                       "ORDER BY key"),
              (std::vector<std::string>{"debt|integer|-2147483648", "gold|integer|6", "motto|text|",
                                        "город|text|крепость"}));
    EXPECT_EQ(sql.Rows("SELECT typeof(value), length(CAST(value AS BLOB)) FROM prefs WHERE key = "
                       "'it''s'"),
              (std::vector<std::string>{"text|" + std::to_string(tricky.size())}));
  }
  std::unique_ptr<mf::Prefs> reopened = OpenOk(dir.path());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->pendingCount(), 0u);
  EXPECT_EQ(reopened->GetInt("gold"), 6);
  EXPECT_EQ(reopened->GetInt("debt"), -2147483647 - 1);
  EXPECT_TRUE(reopened->HasKey("motto"));
  EXPECT_EQ(reopened->GetString("motto", "unset"), "");
  EXPECT_EQ(reopened->GetString("it's"), tricky);
  EXPECT_EQ(reopened->GetString("город"), "крепость");

  // What is on disk and what is pending are seen together, in key order.
  reopened->SetInt("alpha", 1);
  reopened->SetString("gold", "spent");
  std::vector<std::string> keys;
  reopened->ForEach([&](const std::string& key, const mf::Prefs::Value&) { keys.push_back(key); });
  EXPECT_EQ(keys, (std::vector<std::string>{"alpha", "debt", "gold", "it's", "motto", "город"}));
  EXPECT_EQ(reopened->GetString("gold"), "spent");
}

TEST(PrefsTest, RowsWrittenByHandAreReadSafely) {
  TempDir dir;
  {
    Sql sql(dir.store());
    sql.Exec(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, value ANY) STRICT;"
        "INSERT INTO prefs VALUES('huge', 1099511627776), ('tiny', -1099511627776),"
        "('real', 2.5), ('blob', x'00ff'), ('null', NULL), ('ok', 42)");
  }
  std::unique_ptr<mf::Prefs> prefs = OpenOk(dir.path());
  ASSERT_NE(prefs, nullptr);
  // Clamped, not wrapped: a wrapped 2^40 would read as 0.
  EXPECT_EQ(prefs->GetInt("huge"), 2147483647);
  EXPECT_EQ(prefs->GetInt("tiny"), -2147483647 - 1);
  EXPECT_EQ(Listing(*prefs),
            (std::vector<std::string>{"huge=2147483647", "ok=42", "tiny=-2147483648"}));
}

TEST(PrefsTest, OnlySavedValuesSurviveTheProcessBeingKilled) {
  // Shared, and held by the process as a headless bot holds it: the same commits survive.
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "held" : "shared");
    TempDir dir;
    const int status = InChild([&] {
      mf::Prefs::OpenResult opened = mf::Prefs::Open(dir.path());
      if (!opened.prefs) ::_exit(10);
      if (held && !opened.prefs->HoldExclusively()) ::_exit(12);
      opened.prefs->SetInt("kept", 7);
      opened.prefs->SetString("hero", "Ada");
      if (!opened.prefs->Save()) ::_exit(11);
      opened.prefs->SetInt("kept", 8);
      opened.prefs->SetInt("lost", 1);
      ::raise(SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    // The child never closed the store, so its commit is only in the write-ahead log.
    EXPECT_TRUE(fs::exists(dir.path() / "prefs.sqlite3-wal"));

    std::unique_ptr<mf::Prefs> prefs = OpenOk(dir.path());
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(Listing(*prefs), (std::vector<std::string>{"hero='Ada'", "kept=7"}));
  }
}

TEST(PrefsTest, WritingTheSavedValueAgainIsNoWriteUnlessTheFileHoldsItAsAnotherKind) {
  TempDir dir;
  std::unique_ptr<mf::Prefs> prefs = OpenOk(dir.path());
  ASSERT_NE(prefs, nullptr);
  prefs->SetInt("Coins", 5);
  prefs->SetString("name", "Ada");
  ASSERT_TRUE(prefs->Save());
  const std::uint64_t revision = prefs->revision();
  prefs->SetInt("Coins", 5);
  prefs->SetString("name", "Ada");
  EXPECT_EQ(prefs->pendingCount(), 0u);
  EXPECT_EQ(prefs->revision(), revision) << "nothing changed";

  // Changed and changed back before a save: written, as any change is.
  prefs->SetInt("Coins", 6);
  prefs->SetInt("Coins", 5);
  EXPECT_EQ(prefs->pendingCount(), 1u);
  prefs->SetString("name", "5");  // the same key as the other kind is another value
  EXPECT_EQ(prefs->pendingCount(), 2u);
  ASSERT_TRUE(prefs->Save());
  prefs.reset();

  // A number typed in by hand as text reads as that number; the game's write of it is kept.
  Sql(dir.store()).Exec("UPDATE prefs SET value = '5000' WHERE key = 'Coins'");
  prefs = OpenOk(dir.path());
  ASSERT_NE(prefs, nullptr);
  ASSERT_EQ(prefs->GetInt("Coins"), 5000);
  prefs->SetInt("Coins", 5000);
  EXPECT_EQ(prefs->pendingCount(), 1u);
  ASSERT_TRUE(prefs->Save());
  EXPECT_EQ(Sql(dir.store()).Rows("SELECT typeof(value) FROM prefs WHERE key = 'Coins'"),
            std::vector<std::string>{"integer"});
}

TEST(PrefsTest, AHeldStoreShutsOutReadersUntilItClosesAndIsNotTakenFromAWriter) {
  TempDir dir;
  {
    std::unique_ptr<mf::Prefs> prefs = OpenOk(dir.path());
    ASSERT_NE(prefs, nullptr);
    ASSERT_TRUE(prefs->HoldExclusively()) << prefs->lastError();
    prefs->SetInt("Coins", 5);
    ASSERT_TRUE(prefs->Save()) << prefs->lastError();
    prefs->SetInt("Coins", 6);
    ASSERT_TRUE(prefs->Save()) << prefs->lastError();
    Sql reader(dir.store());
    EXPECT_EQ(reader.Try("SELECT value FROM prefs"), SQLITE_BUSY);
  }
  Sql reader(dir.store());
  EXPECT_EQ(reader.Rows("SELECT key, value FROM prefs"), (std::vector<std::string>{"Coins|6"}));

  // An outside writer in the middle of a transaction keeps its file: the store stays shared.
  std::unique_ptr<mf::Prefs> prefs = OpenOk(dir.path());
  ASSERT_NE(prefs, nullptr);
  reader.Exec("BEGIN IMMEDIATE");
  EXPECT_FALSE(prefs->HoldExclusively());
  EXPECT_NE(prefs->lastError().find("locked"), std::string::npos) << prefs->lastError();
  reader.Exec("ROLLBACK");
  prefs->SetInt("Coins", 7);
  ASSERT_TRUE(prefs->Save()) << prefs->lastError();
  EXPECT_EQ(reader.Rows("SELECT key, value FROM prefs"), (std::vector<std::string>{"Coins|7"}));
}

TEST(PrefsTest, FailedSaveKeepsEverythingPendingForTheNextTry) {
  TempDir dir;
  std::unique_ptr<mf::Prefs> prefs = OpenOk(dir.path());
  ASSERT_NE(prefs, nullptr);
  prefs->SetInt("gold", 1);
  ASSERT_TRUE(prefs->Save());

  Sql other(dir.store());
  other.Exec("BEGIN IMMEDIATE");  // an outside writer holds the store, as a stuck shell would
  prefs->SetInt("gold", 2);
  prefs->SetString("name", "Ada");
  EXPECT_FALSE(prefs->Save());
  EXPECT_NE(prefs->lastError().find(dir.store().string()), std::string::npos) << prefs->lastError();
  EXPECT_NE(prefs->lastError().find("locked"), std::string::npos) << prefs->lastError();
  EXPECT_EQ(prefs->pendingCount(), 2u);
  EXPECT_EQ(prefs->GetInt("gold"), 2);
  other.Exec("ROLLBACK");
  EXPECT_EQ(other.Rows("SELECT key, value FROM prefs"), (std::vector<std::string>{"gold|1"}));

  ASSERT_TRUE(prefs->Save()) << prefs->lastError();
  EXPECT_EQ(prefs->lastError(), "");
  EXPECT_EQ(prefs->pendingCount(), 0u);
  EXPECT_EQ(other.Rows("SELECT key, value FROM prefs ORDER BY key"),
            (std::vector<std::string>{"gold|2", "name|Ada"}));
}

TEST(PrefsTest, SaveWritesAllPendingValuesOrNone) {
  TempDir dir;
  std::unique_ptr<mf::Prefs> prefs = OpenOk(dir.path());
  ASSERT_NE(prefs, nullptr);
  Sql other(dir.store());
  // Refuses one key, so the failure comes after an earlier key was already written.
  other.Exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'zeta' "
      "BEGIN SELECT RAISE(ABORT, 'zeta refused'); END");
  prefs->SetInt("alpha", 1);
  prefs->SetString("zeta", "z");
  EXPECT_FALSE(prefs->Save());
  EXPECT_NE(prefs->lastError().find("zeta refused"), std::string::npos) << prefs->lastError();
  EXPECT_EQ(prefs->pendingCount(), 2u);
  EXPECT_EQ(other.Rows("SELECT key FROM prefs"), std::vector<std::string>{});

  // The failed transaction was undone, so the next Save starts clean.
  other.Exec("DROP TRIGGER refuse");
  ASSERT_TRUE(prefs->Save()) << prefs->lastError();
  EXPECT_EQ(other.Rows("SELECT key, value FROM prefs ORDER BY key"),
            (std::vector<std::string>{"alpha|1", "zeta|z"}));
}

// Files found where the store should be that must be moved aside, not used or overwritten.
struct BrokenCase {
  const char* name;
  std::function<void(const fs::path& store)> make;
};

void PrintTo(const BrokenCase& c, std::ostream* out) {
  *out << c.name;
}

std::string BrokenCaseName(const testing::TestParamInfo<BrokenCase>& info) {
  return info.param.name;
}

class PrefsBrokenFileTest : public testing::TestWithParam<BrokenCase> {};

TEST_P(PrefsBrokenFileTest, IsMovedAsideAndAFreshStoreBegins) {
  TempDir dir;
  GetParam().make(dir.store());
  const std::string original = ReadBytes(dir.store());

  mf::Prefs::OpenResult opened = mf::Prefs::Open(dir.path());
  ASSERT_NE(opened.prefs, nullptr) << opened.error;
  EXPECT_EQ(opened.error, "");

  std::vector<fs::path> aside;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
    if (entry.path().filename().string().find(".broken-") != std::string::npos) {
      aside.push_back(entry.path());
    }
  }
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(std::regex_match(aside[0].filename().string(),
                               std::regex(R"(prefs\.sqlite3\.broken-\d{8}-\d{6})")))
      << aside[0];
  EXPECT_EQ(ReadBytes(aside[0]), original);
  EXPECT_NE(opened.warning.find(dir.store().string() + "'"), std::string::npos) << opened.warning;
  EXPECT_NE(opened.warning.find(aside[0].string()), std::string::npos) << opened.warning;

  // The fresh store starts empty and works.
  mf::Prefs& prefs = *opened.prefs;
  EXPECT_EQ(Listing(prefs), std::vector<std::string>{});
  prefs.SetInt("gold", 3);
  ASSERT_TRUE(prefs.Save()) << prefs.lastError();
  opened.prefs.reset();
  std::unique_ptr<mf::Prefs> reopened = OpenOk(dir.path());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetInt("gold"), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsBrokenFileTest,
    testing::Values(
        BrokenCase{"Garbage",
                   [](const fs::path& store) {
                     std::string bytes;
                     for (int i = 0; i < 500; ++i) bytes += "not a database " + std::to_string(i);
                     WriteBytes(store, bytes);
                   }},
        // SQLite itself would take a one-byte file for an empty database and write over it.
        BrokenCase{"OneByte", [](const fs::path& store) { WriteBytes(store, "x"); }},
        BrokenCase{"DamagedPages",
                   [](const fs::path& store) {
                     {
                       Sql sql(store);
                       sql.Exec(
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY, value ANY) STRICT;"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 2000) INSERT INTO prefs SELECT 'k' || i, "
                           "printf('%0200d', i) FROM n");
                     }
                     // The header stays good; one page in the middle is overwritten.
                     std::fstream file(store, std::ios::in | std::ios::out | std::ios::binary);
                     file.seekp(4096 * 3);
                     file << std::string(4096, '\xff');
                   }},
        BrokenCase{"OtherColumns",
                   [](const fs::path& store) {
                     Sql(store).Exec(
                         "CREATE TABLE prefs(name TEXT, amount INTEGER);"
                         "INSERT INTO prefs VALUES('gold', 9)");
                   }},
        BrokenCase{"NotStrict",
                   [](const fs::path& store) {
                     Sql(store).Exec(
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value ANY);"
                         "INSERT INTO prefs VALUES('gold', '9')");
                   }},
        BrokenCase{"View",
                   [](const fs::path& store) {
                     Sql(store).Exec("CREATE VIEW prefs AS SELECT 'gold' AS key, 1 AS value");
                   }},
        // Another program's database, even one with a table shaped like ours, is never used.
        BrokenCase{"OtherTables",
                   [](const fs::path& store) {
                     Sql(store).Exec(
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value ANY) STRICT;"
                         "CREATE TABLE songs(title TEXT); INSERT INTO songs VALUES('a')");
                   }},
        BrokenCase{"OtherApplication",
                   [](const fs::path& store) {
                     Sql(store).Exec(
                         "PRAGMA application_id = 1234;"
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value ANY) STRICT;"
                         "INSERT INTO prefs VALUES('gold', 9)");
                   }}),
    BrokenCaseName);

TEST(PrefsTest, SideFilesOfABrokenStoreTravelWithIt) {
  // A log beside garbage, and a log beside an empty file: SQLite would reset or delete both.
  for (const std::string& main : {std::string(4096, 'g'), std::string()}) {
    TempDir dir;
    WriteBytes(dir.store(), main);
    WriteBytes(dir.path() / "prefs.sqlite3-wal", "old log");
    WriteBytes(dir.path() / "prefs.sqlite3-shm", "old index");

    mf::Prefs::OpenResult opened = mf::Prefs::Open(dir.path());
    ASSERT_NE(opened.prefs, nullptr) << opened.error;
    std::smatch match;
    ASSERT_TRUE(std::regex_search(opened.warning, match, std::regex(R"('([^']*\.broken-[^']*)')")))
        << opened.warning;
    const fs::path aside = match[1].str();
    EXPECT_TRUE(fs::exists(aside)) << aside;
    EXPECT_EQ(ReadBytes(aside), main);
    EXPECT_EQ(ReadBytes(aside.string() + "-wal"), "old log");
    EXPECT_EQ(ReadBytes(aside.string() + "-shm"), "old index");
    opened.prefs->SetInt("gold", 1);
    EXPECT_TRUE(opened.prefs->Save()) << opened.prefs->lastError();
  }
}

TEST(PrefsTest, EarlierBrokenFilesAreNeverOverwritten) {
  TempDir dir;
  // Decoys under the names the next few seconds would give, so the counter must be used.
  const std::time_t now = std::time(nullptr);
  std::vector<fs::path> decoys;
  for (int second = 0; second < 3; ++second) {
    const std::time_t at = now + second;
    std::tm local{};
    localtime_r(&at, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    decoys.push_back(dir.path() / ("prefs.sqlite3.broken-" + std::string(stamp)));
    WriteBytes(decoys.back(), "decoy " + std::to_string(second));
  }
  WriteBytes(dir.store(), std::string(4096, 'g'));

  mf::Prefs::OpenResult opened = mf::Prefs::Open(dir.path());
  ASSERT_NE(opened.prefs, nullptr) << opened.error;
  for (int second = 0; second < 3; ++second) {
    EXPECT_EQ(ReadBytes(decoys[second]), "decoy " + std::to_string(second));
  }
  bool found = false;
  for (const fs::path& decoy : decoys) {
    if (ReadBytes(decoy.string() + "-2") == std::string(4096, 'g')) found = true;
  }
  EXPECT_TRUE(found) << opened.warning;
}

TEST(PrefsTest, SecondGameOnTheSameFolderIsRefused) {
  TempDir dir;
  const std::string refusal =
      "another Mergefort is already running with the data folder '" + dir.path().string() + "'";
  std::unique_ptr<mf::Prefs> first = OpenOk(dir.path());
  ASSERT_NE(first, nullptr);

  // Another process, as a second game would be.
  const int status = InChild([&] {
    mf::Prefs::OpenResult second = mf::Prefs::Open(dir.path());
    ::_exit(second.prefs == nullptr && second.error == refusal ? 0 : 1);
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;

  // flock belongs to the open file, so a second Open in this process is refused as well.
  mf::Prefs::OpenResult again = mf::Prefs::Open(dir.path());
  EXPECT_EQ(again.prefs, nullptr);
  EXPECT_EQ(again.error, refusal);

  // Closing the first store lets the folder go.
  first.reset();
  EXPECT_NE(OpenOk(dir.path()), nullptr);
}

TEST(PrefsTest, UnusableFolderIsNamedInTheError) {
  TempDir dir;
  WriteBytes(dir.path() / "plain-file", "x");
  for (const fs::path& folder : {dir.path() / "plain-file" / "data", dir.path() / "plain-file"}) {
    mf::Prefs::OpenResult opened = mf::Prefs::Open(folder);
    EXPECT_EQ(opened.prefs, nullptr);
    EXPECT_EQ(opened.error,
              "cannot use the data folder '" + folder.string() + "': Not a directory");
  }

  mf::Prefs::OpenResult unnamed = mf::Prefs::Open("");
  EXPECT_EQ(unnamed.prefs, nullptr);
  EXPECT_NE(unnamed.error.find("--data-dir"), std::string::npos) << unnamed.error;
}

TEST(PrefsTest, ReadOnlyFolderIsNamedInTheError) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write into a read-only folder";
  TempDir dir;
  const fs::path readOnly = dir.path() / "read-only";
  fs::create_directories(readOnly);
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
  mf::Prefs::OpenResult opened = mf::Prefs::Open(readOnly);
  EXPECT_EQ(opened.prefs, nullptr);
  EXPECT_EQ(opened.error,
            "cannot use the data folder '" + readOnly.string() + "': Permission denied");
}

// Sets (or, for nullopt, unsets) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Apply(value);
  }
  ~ScopedEnv() { Apply(old_); }

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name_, value->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDirTest, FirstChoiceThatIsSetWins) {
  using Env = std::optional<std::string>;
  struct Case {
    std::string flag;
    Env dataDir, xdg, home;
    std::string expected;
  };
  const Case cases[] = {
      {"/flag", "/env", "/xdg", "/home/u", "/flag"},
      {"", "/env", "/xdg", "/home/u", "/env"},
      {"", "", "/xdg", "/home/u", "/xdg/mergefort"},
      {"", std::nullopt, "", "/home/u", "/home/u/.local/share/mergefort"},
      {"", std::nullopt, "relative/xdg", "/home/u", "/home/u/.local/share/mergefort"},
      {"rel", std::nullopt, std::nullopt, std::nullopt, "rel"},
      {"", std::nullopt, std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    ScopedEnv dataDir("MERGEFORT_DATA_DIR", c.dataDir);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(mf::ResolveDataDir(c.flag), fs::path(c.expected))
        << "flag '" << c.flag << "', MERGEFORT_DATA_DIR " << c.dataDir.value_or("(unset)")
        << ", XDG_DATA_HOME " << c.xdg.value_or("(unset)") << ", HOME "
        << c.home.value_or("(unset)");
  }
}

// --- what the store checks about itself ---

std::vector<fs::path> FilesNamed(const fs::path& dir, const std::string& part) {
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().find(part) != std::string::npos) {
      found.push_back(entry.path());
    }
  }
  return found;
}

struct StoredValueCase {
  const char* sql;   // the value as SQL, under the key "k"
  bool asText;       // read with GetString (else GetInt)
  const char* read;  // what the read gives, the default being 7 / "none"
  bool unusable;     // reported, and the file kept aside before the next save
};

TEST(PrefsTest, AValueOfTheWrongKindIsReadWhenItIsAnExactNumberAndElseKeptAside) {
  const StoredValueCase cases[] = {
      {"'5000'", false, "5000", false},  {"'-12'", false, "-12", false},
      {"5000.0", false, "5000", false},  {"'lots'", false, "7", true},
      {"' 5'", false, "7", true},        {"'99999999999'", false, "7", true},
      {"2.5", false, "7", true},         {"x'00ff'", false, "7", true},
      {"NULL", false, "7", true},        {"5", true, "none", true},
      {"'words'", true, "words", false},
  };
  for (const StoredValueCase& c : cases) {
    SCOPED_TRACE(c.sql);
    TempDir dir;
    Sql(dir.store())
        .Exec(
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, value ANY) STRICT;"
            "INSERT INTO prefs VALUES('k', " +
            std::string(c.sql) + "), ('other', 1)");
    std::unique_ptr<mf::Prefs> prefs = OpenOk(dir.path());
    ASSERT_NE(prefs, nullptr);
    std::vector<std::string> problems;
    prefs->onProblem = [&](const std::string& line) { problems.push_back(line); };
    for (int twice = 0; twice < 2; ++twice) {
      const std::string read =
          c.asText ? prefs->GetString("k", "none") : std::to_string(prefs->GetInt("k", 7));
      EXPECT_EQ(read, c.read);
    }
    EXPECT_EQ(problems.size(), c.unusable ? 1u : 0u);  // once, however often it is read
    if (c.unusable) {
      ASSERT_FALSE(problems.empty());
      EXPECT_NE(problems[0].find("the store's k holds "), std::string::npos) << problems[0];
    }

    prefs->SetInt("k", 1);
    ASSERT_TRUE(prefs->Save()) << prefs->lastError();
    const std::vector<fs::path> aside = FilesNamed(dir.path(), ".bad-value-");
    ASSERT_EQ(aside.size(), c.unusable ? 1u : 0u);
    if (c.unusable) {
      EXPECT_TRUE(std::regex_match(aside[0].filename().string(),
                                   std::regex(R"(prefs\.sqlite3\.bad-value-\d{8}-\d{6})")));
      EXPECT_EQ(Sql(aside[0]).Rows("SELECT quote(value) = quote(" + std::string(c.sql) +
                                   ") FROM prefs WHERE key = 'k'"),
                std::vector<std::string>{"1"})
          << "the copy holds the value as it was found";
    }
  }
}

TEST(PrefsTest, TheStoreIsMarkedAsOursAndAnOlderSaveOfOursIsAdopted) {
  const std::string marked =
      std::to_string(mf::Prefs::kApplicationId) + "|" + std::to_string(mf::Prefs::kSaveFormat);
  TempDir fresh;
  OpenOk(fresh.path());
  EXPECT_EQ(Sql(fresh.store()).Rows("SELECT * FROM pragma_application_id, pragma_user_version"),
            std::vector<std::string>{marked});

  TempDir older;  // a save from before the store marked itself
  Sql(older.store())
      .Exec(
          "CREATE TABLE prefs(key TEXT PRIMARY KEY, value ANY) STRICT;"
          "INSERT INTO prefs VALUES('gold', 12)");
  std::unique_ptr<mf::Prefs> adopted = OpenOk(older.path());
  ASSERT_NE(adopted, nullptr);
  EXPECT_EQ(adopted->GetInt("gold"), 12);
  adopted.reset();
  EXPECT_EQ(Sql(older.store()).Rows("SELECT * FROM pragma_application_id, pragma_user_version"),
            std::vector<std::string>{marked});
}

TEST(PrefsTest, ASaveOfANewerFormatIsRefusedAndLeftUntouched) {
  TempDir dir;
  Sql(dir.store())
      .Exec("PRAGMA application_id = " + std::to_string(mf::Prefs::kApplicationId) +
            "; PRAGMA user_version = " + std::to_string(mf::Prefs::kSaveFormat + 1) +
            "; CREATE TABLE prefs(key TEXT PRIMARY KEY, value ANY) STRICT;"
            "INSERT INTO prefs VALUES('gold', 12)");
  const std::string before = ReadBytes(dir.store());

  mf::Prefs::OpenResult opened = mf::Prefs::Open(dir.path());
  EXPECT_EQ(opened.prefs, nullptr);
  EXPECT_NE(opened.error.find("saved by a newer Mergefort (save format 2"), std::string::npos)
      << opened.error;
  EXPECT_EQ(ReadBytes(dir.store()), before);
  EXPECT_TRUE(FilesNamed(dir.path(), ".broken-").empty());
}

// Runs one game's worth of store use: open, write gold, save, close.
void PlayOnce(const fs::path& dir, int gold) {
  std::unique_ptr<mf::Prefs> prefs = OpenOk(dir);
  ASSERT_NE(prefs, nullptr);
  prefs->SetInt("gold", gold);
  ASSERT_TRUE(prefs->Save()) << prefs->lastError();
}

TEST(PrefsTest, EachStartBacksTheStoreUpAndKeepsTheLastThree) {
  TempDir dir;
  for (int gold = 1; gold <= 5; ++gold) PlayOnce(dir.path(), gold);
  // The first start found nothing to keep; starts 2 to 5 each kept what the one before saved.
  const std::vector<fs::path> backups = FilesNamed(dir.path() / "backups", "prefs-");
  ASSERT_EQ(backups.size(), 3u);
  std::vector<std::string> golds;
  for (const fs::path& backup : backups) {
    EXPECT_TRUE(std::regex_match(backup.filename().string(),
                                 std::regex(R"(prefs-\d{8}-\d{6}(-\d+)?\.sqlite3)")))
        << backup;
    std::vector<std::string> rows = Sql(backup).Rows("SELECT value FROM prefs WHERE key='gold'");
    golds.push_back(rows.empty() ? "" : rows[0]);
  }
  std::sort(golds.begin(), golds.end());
  EXPECT_EQ(golds, (std::vector<std::string>{"2", "3", "4"}));
}

TEST(PrefsTest, ADamagedStoreIsReplacedByTheNewestGoodBackup) {
  TempDir dir;
  for (int gold = 1; gold <= 3; ++gold) PlayOnce(dir.path(), gold);
  // Backups now hold gold 1 (older) and 2 (newer); the newest is damaged too.
  std::vector<fs::path> backups = FilesNamed(dir.path() / "backups", "prefs-");
  ASSERT_EQ(backups.size(), 2u);
  std::sort(backups.begin(), backups.end(), [](const fs::path& a, const fs::path& b) {
    return fs::last_write_time(a) > fs::last_write_time(b);
  });
  WriteBytes(backups[0], std::string(4096, 'x'));
  WriteBytes(dir.store(), std::string(4096, 'g'));

  mf::Prefs::OpenResult opened = mf::Prefs::Open(dir.path());
  ASSERT_NE(opened.prefs, nullptr) << opened.error;
  EXPECT_EQ(opened.prefs->GetInt("gold"), 1);
  EXPECT_TRUE(std::regex_search(
      opened.notice,
      std::regex(R"(^Save unreadable: the backup of \d{4}-\d\d-\d\d \d\d:\d\d is back\.$)")))
      << opened.notice;
  EXPECT_NE(opened.warning.find("was restored"), std::string::npos) << opened.warning;
  ASSERT_EQ(FilesNamed(dir.path(), ".broken-").size(), 1u);
  EXPECT_EQ(ReadBytes(FilesNamed(dir.path(), ".broken-")[0]), std::string(4096, 'g'));
  opened.prefs->SetInt("gold", 9);
  EXPECT_TRUE(opened.prefs->Save()) << opened.prefs->lastError();
}

TEST(PrefsTest, TheSameStoreFileReachedFromAnotherFolderIsRefused) {
  TempDir first, second, third;
  std::unique_ptr<mf::Prefs> running = OpenOk(first.path());
  ASSERT_NE(running, nullptr);
  fs::create_symlink(first.store(), second.store());
  fs::create_hard_link(first.store(), third.store());
  for (const TempDir* other : {&second, &third}) {
    mf::Prefs::OpenResult refused = mf::Prefs::Open(other->path());
    EXPECT_EQ(refused.prefs, nullptr);
    EXPECT_NE(refused.error.find("another Mergefort is already running with the save file"),
              std::string::npos)
        << refused.error;
  }
  running.reset();
  EXPECT_NE(OpenOk(second.path()), nullptr);
}

// The files under `dir` whose names end in one of `ends`, as paths relative to `dir`.
std::vector<std::string> FilesEndingIn(const fs::path& dir, const std::vector<std::string>& ends) {
  std::vector<std::string> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    for (const std::string& end : ends) {
      if (name.size() >= end.size() &&
          name.compare(name.size() - end.size(), end.size(), end) == 0) {
        found.push_back(fs::relative(entry.path(), dir).string());
      }
    }
  }
  return found;
}

// The store turns to garbage, its log and index gone with it.
void Damage(const TempDir& dir) {
  WriteBytes(dir.store(), std::string(4096, 'g'));
  std::error_code ec;
  for (const char* side : {"-wal", "-shm", "-journal"}) fs::remove(dir.store().string() + side, ec);
}

constexpr const char* kNewGame = "Your save could not be read; a new game begins.";

// Starts after the kills: the player's gold is there, and nothing torn is left behind. (Two:
// a kill between a new backup and the pruning leaves one backup more, which the next start
// that backs up prunes, and the first start here may be a restore, which backs nothing up.)
void ExpectProgressAfterAStart(const TempDir& dir, int gold, const std::string& when) {
  for (int start = 0; start < 2; ++start) {
    mf::Prefs::OpenResult opened = mf::Prefs::Open(dir.path());
    ASSERT_NE(opened.prefs, nullptr) << when << ": " << opened.error;
    EXPECT_EQ(opened.prefs->GetInt("gold"), gold) << when << ": " << opened.warning;
    EXPECT_NE(opened.notice, kNewGame) << when;
  }
  EXPECT_EQ(FilesEndingIn(dir.path(), {"-journal", ".partial", "-wal", "-shm"}),
            std::vector<std::string>{})
      << when;
  const std::vector<fs::path> backups = FilesNamed(dir.path() / "backups", "prefs-");
  EXPECT_GE(backups.size(), 1u) << when;
  EXPECT_LE(backups.size(), mf::StoreBackups::kKeep) << when;
  for (const fs::path& backup : backups) {
    EXPECT_EQ(Sql(backup).Rows("SELECT value FROM prefs WHERE key='gold'"),
              std::vector<std::string>{std::to_string(gold)})
        << when << ": " << backup;
  }
}

// Starts killed at random moments, again and again on one folder, half of them on a store
// damaged just before: the kills land in the move aside, in the restore of a backup, in the
// start-up backup. Whatever a kill leaves, a start finds the player's progress, never a new
// game, and leaves no torn copy or journal behind; the backups stay whole ones.
TEST(PrefsTest, StartsKilledAtRandomMomentsNeverLoseTheProgressABackupHolds) {
  TempDir dir;
  constexpr int kGold = 77;
  PlayOnce(dir.path(), kGold);
  PlayOnce(dir.path(), kGold);  // backs up the first

  const auto start = [&] {
    return InChild([&] {
      mf::Prefs::OpenResult opened = mf::Prefs::Open(dir.path());
      ::_exit(opened.prefs ? 0 : 1);
    });
  };
  // How long a start that restores a backup takes here, child process included.
  Damage(dir);
  const auto before = std::chrono::steady_clock::now();
  ASSERT_EQ(start(), 0);
  const auto restoreTime = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - before);

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<long> delay(0, restoreTime.count());
  // 200 starts cut short (a start that ends before its kill counts for nothing), within bounds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int kills = 0;
  for (int run = 1; kills < 200 && run <= 1000 && std::chrono::steady_clock::now() < deadline;
       ++run) {
    if (random() % 2 == 0) Damage(dir);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      mf::Prefs::OpenResult opened = mf::Prefs::Open(dir.path());
      ::_exit(opened.prefs ? 0 : 1);
    }
    ::usleep(static_cast<useconds_t>(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFSIGNALED(status)) continue;
    if (++kills % 20 == 0) {
      ExpectProgressAfterAStart(dir, kGold, "after kill " + std::to_string(kills));
      if (HasFailure()) return;
    }
  }
  ExpectProgressAfterAStart(dir, kGold, "at the end");
}

// What a start finds when the start before it moved a damaged store aside and was cut short,
// or could not put the backup back: no store, or an empty one. The backup comes back.
TEST(PrefsTest, NoStoreOrAnEmptyOneBesideABrokenOneBringsTheBackupBack) {
  for (const bool emptyStore : {false, true}) {
    SCOPED_TRACE(emptyStore ? "an empty store" : "no store");
    TempDir dir;
    PlayOnce(dir.path(), 5);
    PlayOnce(dir.path(), 5);
    fs::rename(dir.store(), dir.store().string() + ".broken-20260101-120000");
    if (emptyStore)
      Sql(dir.store())
          .Exec(
              "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY, value ANY) "
              "STRICT");

    mf::Prefs::OpenResult opened = mf::Prefs::Open(dir.path());
    ASSERT_NE(opened.prefs, nullptr) << opened.error;
    EXPECT_EQ(opened.prefs->GetInt("gold"), 5);
    EXPECT_TRUE(std::regex_match(opened.notice,
                                 std::regex(R"(Save unreadable: the backup of .* is back\.)")))
        << opened.notice;
    EXPECT_NE(opened.warning.find("was restored"), std::string::npos) << opened.warning;
  }
  // Without a broken file beside it, no store is a new player's: no backup is forced on them.
  TempDir dir;
  PlayOnce(dir.path(), 5);
  PlayOnce(dir.path(), 5);
  fs::remove(dir.store());
  std::unique_ptr<mf::Prefs> fresh = OpenOk(dir.path());
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->HasKey("gold"));
}

// What is in the backups folder before a start, and what a start must leave of it.
struct CraftedBackupsCase {
  const char* name;
  // Fills DATA/backups (or the folder `outside`) before the starts; `good` is a closed store
  // of ours holding gold 1.
  std::function<void(const fs::path& backups, const fs::path& outside, const fs::path& good)> craft;
  bool keepsBackups;    // the starts keep backups of their own (there is a folder for them)
  const char* skipped;  // a part of the warning, or "" for none
};

void PrintTo(const CraftedBackupsCase& c, std::ostream* out) {
  *out << c.name;
}

class PrefsCraftedBackupsTest : public testing::TestWithParam<CraftedBackupsCase> {};

// Four starts, each saving a new gold: the files crafted into the folder are neither deleted
// nor followed, and the starts keep the last three golds as their backups.
TEST_P(PrefsCraftedBackupsTest, OnlyBackupsOfOursAreCountedAndPruned) {
  const CraftedBackupsCase& c = GetParam();
  TempDir dir, outside, source;
  PlayOnce(source.path(), 1);
  fs::create_directories(dir.path() / "backups");
  c.craft(dir.path() / "backups", outside.path(), source.store());
  // Every crafted file with its bytes, to be found as it was (links as their targets).
  std::map<std::string, std::string> crafted;
  for (const TempDir* folder : {&dir, &outside}) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder->path())) {
      if (!entry.is_directory()) crafted[entry.path().string()] = ReadBytes(entry.path());
    }
  }

  std::string warning;
  for (int gold = 10; gold <= 14; ++gold) {
    mf::Prefs::OpenResult opened = mf::Prefs::Open(dir.path());
    ASSERT_NE(opened.prefs, nullptr) << opened.error;
    warning = opened.warning;
    opened.prefs->SetInt("gold", gold);
    ASSERT_TRUE(opened.prefs->Save());
  }
  for (const auto& [file, bytes] : crafted) {
    EXPECT_TRUE(fs::exists(fs::symlink_status(file))) << file << " was deleted";
    EXPECT_EQ(ReadBytes(file), bytes) << file << " was changed";
  }
  if (*c.skipped) {
    EXPECT_NE(warning.find(c.skipped), std::string::npos) << warning;
  } else {
    EXPECT_EQ(warning, "");
  }
  std::vector<std::string> golds;
  if (c.keepsBackups) {
    for (const fs::path& backup : FilesNamed(dir.path() / "backups", "prefs-")) {
      if (crafted.count(backup.string())) continue;
      std::vector<std::string> rows = Sql(backup).Rows("SELECT value FROM prefs WHERE key='gold'");
      golds.push_back(rows.empty() ? "" : rows[0]);
    }
    std::sort(golds.begin(), golds.end());
    EXPECT_EQ(golds, (std::vector<std::string>{"11", "12", "13"}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, PrefsCraftedBackupsTest,
    testing::Values(CraftedBackupsCase{"ForeignFilesNamedLikeBackups",
                                       [](const fs::path& backups, const fs::path&,
                                          const fs::path&) {
                                         WriteBytes(backups / "prefs-20000101-000000.sqlite3",
                                                    "my notes");
                                         Sql(backups / "prefs-20000101-000001.sqlite3")
                                             .Exec("PRAGMA application_id=7; CREATE TABLE t(x)");
                                         WriteBytes(backups / "prefs-notes.sqlite3", "more notes");
                                       },
                                       true, "is not a whole Mergefort store"},
                    CraftedBackupsCase{
                        "ASymlinkedBackupFile",
                        [](const fs::path& backups, const fs::path& outside, const fs::path& good) {
                          fs::copy_file(good, outside / "mine.sqlite3");
                          fs::create_symlink(outside / "mine.sqlite3",
                                             backups / "prefs-20000101-000000.sqlite3");
                        },
                        true, "is a symbolic link, which is not followed"},
                    CraftedBackupsCase{
                        "ASymlinkedBackupsFolder",
                        [](const fs::path& backups, const fs::path& outside, const fs::path& good) {
                          fs::remove(backups);
                          for (const char* name :
                               {"prefs-20000101-000000.sqlite3", "prefs-20000101-000001.sqlite3",
                                "prefs-20000101-000002.sqlite3", "prefs-20000101-000003.sqlite3"}) {
                            fs::copy_file(good, outside / name);
                          }
                          fs::create_directory_symlink(outside, backups);
                        },
                        false, "backup folder"}),
    [](const testing::TestParamInfo<CraftedBackupsCase>& info) { return info.param.name; });

// Newest goes by the time in a backup's name. Files whose times a copying tool set ten years
// ahead, or backups named under a clock set ten years ahead and then right again: each new
// backup is kept the moment it is made, and the old ones give way one by one.
TEST(PrefsTest, NewBackupsAreKeptWhateverTheTimesOfTheOldOnes) {
  struct Crafted {
    const char* name;
    std::vector<const char*> files;
    bool fileTimesAhead;
  };
  for (const Crafted& c :
       {Crafted{"file times ahead",
                {"prefs-20000101-000000.sqlite3", "prefs-20000101-000001.sqlite3",
                 "prefs-20000101-000002.sqlite3"},
                true},
        Crafted{"names ahead",
                {"prefs-20370101-000000.sqlite3", "prefs-20370101-000001.sqlite3",
                 "prefs-20370101-000002.sqlite3"},
                false}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    PlayOnce(dir.path(), 1);
    fs::create_directories(dir.path() / "backups");
    for (const char* name : c.files) {
      fs::copy_file(dir.store(), dir.path() / "backups" / name);
      if (c.fileTimesAhead) {
        fs::last_write_time(dir.path() / "backups" / name,
                            fs::file_time_type::clock::now() + std::chrono::hours(24 * 3650));
      }
    }
    for (int gold = 2; gold <= 5; ++gold) {
      PlayOnce(dir.path(), gold);
      const std::vector<fs::path> backups = FilesNamed(dir.path() / "backups", "prefs-");
      ASSERT_EQ(backups.size(), 3u);
      std::vector<std::string> golds;  // of the backups the starts made, gold - 1 of them
      for (const fs::path& backup : backups) {
        if (std::find(c.files.begin(), c.files.end(), backup.filename().string()) != c.files.end())
          continue;
        golds.push_back(Sql(backup).Rows("SELECT value FROM prefs WHERE key='gold'").at(0));
      }
      std::sort(golds.begin(), golds.end());
      std::vector<std::string> expected;
      for (int kept = std::max(1, gold - 3); kept < gold; ++kept)
        expected.push_back(std::to_string(kept));
      EXPECT_EQ(golds, expected) << "after the start that saved gold " << gold;
    }
  }
}

}  // namespace
