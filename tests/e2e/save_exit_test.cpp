// The binary's way out when its last save cannot be made, and the stop signals that save.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "support/game_fixture.hpp"
#include "support/sqlite_shell.hpp"

namespace mf {
namespace {

namespace fs = std::filesystem;

// Whether `pid` has a handler of its own for `signal` (its SigCgt mask in /proc): a game that
// has one has loaded its scene, since the program sets its stop handlers up only after that.
bool Catches(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) == 0)
      return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
  }
  return false;
}

using test::SqliteShell;

TEST(SaveAtExit, AFinalSaveThatFailsIsSaidOnStandardErrorWithExitCode3) {
  test::TempDir data;
  SqliteShell(
      data.path(),
      "CREATE TABLE prefs(key TEXT PRIMARY KEY, value ANY) STRICT;"
      "INSERT INTO prefs VALUES('Coins', 500);"
      "CREATE TRIGGER refuse_new BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); "
      "END; CREATE TRIGGER refuse_change BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, "
      "'refused'); END");
  const std::string command =
      std::string(MERGEFORT_BINARY) + " --headless --scene Game --seed 1 --data-dir '" +
      data.path().string() + "' --script - 2>&1 <<'EOF'\ntap BuyButton\nquit\nEOF";
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  std::array<char, 4096> line{};
  while (std::fgets(line.data(), line.size(), pipe)) out += line.data();
  const int status = ::pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 3) << out;
  EXPECT_NE(out.find("mergefort: the game could not be saved: "), std::string::npos) << out;
  EXPECT_EQ(SqliteShell(data.path(), "SELECT value FROM prefs WHERE key = 'Coins'"), "500\n");
}

// A closed terminal must not cost the player the game: SIGHUP saves like SIGTERM.
TEST(SaveAtExit, AHangUpSavesTheGameAsAQuitDoes) {
  test::TempDir data;
  const pid_t child = ::fork();
  if (child == 0) {
    const std::string dir = data.path().string();
    ::execl(MERGEFORT_BINARY, MERGEFORT_BINARY, "--headless", "--scene", "Game", "--seed", "1",
            "--data-dir", dir.c_str(), "--frames", "100000000", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Signalled once the scene is up and running, and no sooner.
  for (int i = 0; i < 5000 && !Catches(child, SIGHUP); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(Catches(child, SIGHUP)) << "the game never set up its stop handlers";
  ASSERT_EQ(::kill(child, SIGHUP), 0);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGHUP);  // stopped by a signal, and says which
  // The quit's save writes what the scene holds, the ten slots among it.
  EXPECT_EQ(SqliteShell(data.path(), "SELECT count(*) FROM prefs WHERE key LIKE 'Slot_%'"), "10\n");
}

}  // namespace
}  // namespace mf
