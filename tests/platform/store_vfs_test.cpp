#include "platform/store_vfs.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/prefs.hpp"
#include "support/sqlite_shell.hpp"

namespace fs = std::filesystem;

namespace {

class Folder {
 public:
  Folder() {
    std::random_device random;
    path_ = fs::temp_directory_path() /
            ("mergefort-store-vfs-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    fs::create_directories(path_);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string OnDisk(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A log file opened through the layer the way SQLite opens one, beside its main file.
class LogFile {
 public:
  explicit LogFile(const fs::path& dir) : path_(dir / "store.db-wal") {
    std::ofstream(dir / "store.db").put('\0');  // the unix layer copies the main file's mode
    vfs_ = sqlite3_vfs_find(mf::StoreVfs::Name());
    file_ = static_cast<sqlite3_file*>(::operator new(static_cast<std::size_t>(vfs_->szOsFile)));
    int flags = 0;
    rc_ = vfs_->xOpen(vfs_, path_.c_str(), file_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_WAL, &flags);
  }
  ~LogFile() {
    Close();
    ::operator delete(file_);
  }
  int Close() {
    if (!file_->pMethods) return SQLITE_OK;
    const int rc = file_->pMethods->xClose(file_);
    file_->pMethods = nullptr;
    return rc;
  }
  int openResult() const { return rc_; }
  sqlite3_file* file() { return file_; }
  const sqlite3_io_methods& io() { return *file_->pMethods; }
  std::string bytes() const { return OnDisk(path_); }

 private:
  fs::path path_;
  sqlite3_vfs* vfs_ = nullptr;
  sqlite3_file* file_ = nullptr;
  int rc_ = SQLITE_ERROR;
};

const std::string kLogHeader(32, 'L');  // what SQLite writes first in a log
const std::string kHeader(mf::StoreVfs::kFrameHeaderBytes, 'h');
const std::string kPage(64, 'p');  // a page, short so a failure prints readably
constexpr int kPageBytes = 64;
constexpr int kFrame = 32;  // the first frame's offset

TEST(StoreVfs, AFrameHeaderGoesOutWithThePageAfterItAndBeforeAnyOtherCall) {
  ASSERT_NE(mf::StoreVfs::Name(), nullptr);
  struct Case {
    const char* call;
    std::function<int(LogFile&)> run;
    std::string expected;  // the log on disk after the call
  };
  const std::string elsewhere(100, 'e');
  const std::vector<Case> cases = {
      {"the page at the next offset (one write)",
       [](LogFile& log) {
         return log.io().xWrite(log.file(), kPage.data(), kPageBytes, kFrame + 24);
       },
       kLogHeader + kHeader + kPage},
      {"a write elsewhere",
       [&](LogFile& log) {
         return log.io().xWrite(log.file(), elsewhere.data(), 100, kFrame + 24 + 8);
       },
       kLogHeader + kHeader + std::string(8, '\0') + elsewhere},
      {"a read, which sees the header",
       [](LogFile& log) {
         char back[24] = {};
         const int rc = log.io().xRead(log.file(), back, 24, kFrame);
         return rc == SQLITE_OK && std::string(back, 24) == kHeader ? rc : SQLITE_ERROR;
       },
       kLogHeader + kHeader},
      {"a sync", [](LogFile& log) { return log.io().xSync(log.file(), SQLITE_SYNC_NORMAL); },
       kLogHeader + kHeader},
      {"a truncate", [](LogFile& log) { return log.io().xTruncate(log.file(), kFrame + 30); },
       kLogHeader + kHeader + std::string(6, '\0')},
      {"the size, which counts the header",
       [](LogFile& log) {
         sqlite3_int64 size = 0;
         const int rc = log.io().xFileSize(log.file(), &size);
         return rc == SQLITE_OK && size == kFrame + 24 ? rc : SQLITE_ERROR;
       },
       kLogHeader + kHeader},
      {"a lock", [](LogFile& log) { return log.io().xLock(log.file(), SQLITE_LOCK_SHARED); },
       kLogHeader + kHeader},
      {"a file control",
       [](LogFile& log) {
         sqlite3_int64 hint = 0;
         const int rc = log.io().xFileControl(log.file(), SQLITE_FCNTL_SIZE_HINT, &hint);
         return rc == SQLITE_NOTFOUND ? SQLITE_OK : rc;
       },
       kLogHeader + kHeader},
      {"the close", [](LogFile& log) { return log.Close(); }, kLogHeader + kHeader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    Folder dir;
    LogFile log(dir.path());
    ASSERT_EQ(log.openResult(), SQLITE_OK);
    ASSERT_EQ(log.io().xWrite(log.file(), kLogHeader.data(), 32, 0), SQLITE_OK);
    ASSERT_EQ(log.io().xWrite(log.file(), kHeader.data(), 24, kFrame), SQLITE_OK);
    EXPECT_EQ(log.bytes(), kLogHeader) << "held until the next call";
    EXPECT_EQ(c.run(log), SQLITE_OK);
    EXPECT_EQ(log.bytes(), c.expected);
  }
}

TEST(StoreVfs, AHeaderThatDoesNotGoOnFromTheWriteBeforeItIsWrittenAtOnce) {
  // SQLite ends a commit on headers when it rewrites the checksums of frames it wrote earlier
  // in the commit: it reads each frame, then writes its header. Held, the last one would wait
  // for the next commit.
  struct Case {
    const char* before;
    std::function<void(LogFile&)> run;
  };
  const std::vector<Case> cases = {
      {"nothing (the log's first write)", [](LogFile&) {}},
      {"a read of the frame, as in a checksum rewrite",
       [](LogFile& log) {
         std::string frame(24 + kPageBytes, '\0');
         log.io().xRead(log.file(), frame.data(), static_cast<int>(frame.size()), kFrame);
       }},
      {"a write that ends elsewhere",
       [](LogFile& log) { log.io().xWrite(log.file(), kPage.data(), kPageBytes, kFrame + 100); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    Folder dir;
    LogFile log(dir.path());
    ASSERT_EQ(log.openResult(), SQLITE_OK);
    c.run(log);
    const std::string before = log.bytes();
    ASSERT_EQ(log.io().xWrite(log.file(), kHeader.data(), 24, kFrame), SQLITE_OK);
    std::string expected = before;
    if (expected.size() < kFrame + 24) expected.resize(kFrame + 24, '\0');
    expected.replace(kFrame, 24, kHeader);
    EXPECT_EQ(log.bytes(), expected);
  }
}

TEST(StoreVfs, ACommitThatRewritesChecksumsIsWholeWhenTheProcessIsKilledRightAfterIt) {
  // A transaction larger than its cache writes pages to the log before it commits, and writes
  // some of them again in place; its commit then ends by rewriting frame headers.
  Folder dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  const pid_t pid = ::fork();
  if (pid == 0) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        mf::StoreVfs::Name()) != SQLITE_OK) {
      ::_exit(10);
    }
    const char* sql =
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=3;"
        "CREATE TABLE t(x); BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
        "  INSERT INTO t SELECT randomblob(100) FROM n;"
        "UPDATE t SET x = zeroblob(100); COMMIT;";
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) ::_exit(11);
    ::raise(SIGKILL);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  EXPECT_EQ(mf::test::SqliteShell(dir.path(),
                                  "PRAGMA integrity_check; "
                                  "SELECT count(*), sum(x = zeroblob(100)) FROM t"),
            "ok\n2000|2000\n");
}

// Runs `body` in a child that keeps saving until it is killed, and returns the last counter
// the child said it had saved (each Save that returned true is reported through a pipe).
int LastReportedBeforeTheKill(const std::function<void(int report)>& body, int killAfter) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeEnds[0]);
    body(pipeEnds[1]);
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  int last = 0;
  int saved = 0;
  while (::read(pipeEnds[0], &saved, sizeof saved) == sizeof saved) {
    last = saved;
    if (last == killAfter) ::kill(pid, SIGKILL);
  }
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  return last;
}

TEST(StoreVfs, AStoreKilledMidRunKeepsEverySaveAndReadsWithTheSqliteShell) {
  // Past the first checkpoint (a thousand frames), the store shared and held as the bot holds it.
  std::mt19937 random(std::random_device{}());
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "held" : "shared");
    Folder dir;
    const int killAfter = 1100 + static_cast<int>(random() % 400);
    const int last = LastReportedBeforeTheKill(
        [&](int report) {
          mf::Prefs::OpenResult opened = mf::Prefs::Open(dir.path());
          if (!opened.prefs || (held && !opened.prefs->HoldExclusively())) ::_exit(10);
          for (int counter = 1;; ++counter) {
            opened.prefs->SetInt("Coins", counter);
            if (counter % 7 == 0) opened.prefs->SetString("Board", std::to_string(counter));
            if (!opened.prefs->Save()) ::_exit(11);
            if (::write(report, &counter, sizeof counter) != sizeof counter) ::_exit(12);
          }
        },
        killAfter);
    ASSERT_GE(last, killAfter);

    // The last save the child finished is there; at most the one it was making is there too.
    EXPECT_EQ(mf::test::SqliteShell(dir.path(), "PRAGMA integrity_check"), "ok\n");
    const int coins = std::stoi(mf::test::SqliteShell(dir.path(),
                                                      "SELECT value FROM prefs "
                                                      "WHERE key = 'Coins'"));
    EXPECT_GE(coins, last);
    EXPECT_LE(coins, last + 1);
    mf::Prefs::OpenResult reopened = mf::Prefs::Open(dir.path());
    ASSERT_NE(reopened.prefs, nullptr) << reopened.error;
    EXPECT_EQ(reopened.prefs->GetInt("Coins"), coins);
    EXPECT_EQ(reopened.prefs->GetString("Board"), std::to_string(coins / 7 * 7));
  }
}

}  // namespace
