// A game killed while it saves, again and again: every save it finished is in the file, which
// the sqlite3 shell and the next start read whole.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "platform/prefs.hpp"
#include "support/sqlite_shell.hpp"

namespace fs = std::filesystem;

namespace {

class Folder {
 public:
  Folder() {
    std::random_device random;
    path_ = fs::temp_directory_path() / ("mergefort-store-killed-" + std::to_string(::getpid()) +
                                         "-" + std::to_string(random()));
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

TEST(StoreKilled, MidRunKeepsEverySaveAndReadsWithTheSqliteShell) {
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
