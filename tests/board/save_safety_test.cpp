// The save under trouble: a disk that refuses writes, a turret in the hand when the game dies.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "board/board_helpers.hpp"
#include "economy/currency_manager.hpp"
#include "economy/level_manager.hpp"
#include "platform/save_monitor.hpp"
#include "platform/toast.hpp"

namespace mf::test {
namespace {

namespace fs = std::filesystem;

void Sqlite(const fs::path& dir, const std::string& sql) {
  const std::string command = "sqlite3 '" + (dir / "prefs.sqlite3").string() + "' \"" + sql + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Another program makes the store refuse every write, as a full or read-only disk would.
void Refuse(const fs::path& dir) {
  Sqlite(dir,
         "CREATE TRIGGER refuse_new BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); "
         "END; CREATE TRIGGER refuse_change BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, "
         "'refused'); END");
}
void Allow(const fs::path& dir) {
  Sqlite(dir, "DROP TRIGGER refuse_new; DROP TRIGGER refuse_change");
}

std::string ToastText(GameFixture& game) {
  return Toast::Of(game.scene()).message();
}

TEST(SaveSafety, AFailedSaveIsShownKeptAndRetriedUntilTheDiskTakesIt) {
  TempDir dir;
  GameFixture game(With(SavedGame({}, {{"Coins", 500}}), dir.path()));
  game.Step();
  ASSERT_TRUE(game.store().Save());
  Refuse(dir.path());

  game.Tap("BuyButton");  // the purchase's coin flush fails
  const std::string failed =
      std::string(SaveMonitor::kFailedPrefix) + "the save file refused the write";
  EXPECT_EQ(ToastText(game), failed);
  EXPECT_EQ(StoreFile(dir.path())["Coins"], "500");
  EXPECT_GT(game.store().pendingCount(), 0u);
  const int newPrice = Board().currentCost;  // the game goes on as if saved
  ASSERT_GT(newPrice, 100);

  // Still refused at the retry: the player is told again, not left guessing.
  game.RunFor(SaveMonitor::kRetrySeconds + 0.2);
  EXPECT_EQ(ToastText(game), failed);
  EXPECT_EQ(StoreFile(dir.path())["Coins"], "500");

  // The disk takes writes again: the next retry commits everything the game holds.
  Allow(dir.path());
  game.RunFor(SaveMonitor::kRetrySeconds + 0.2);
  EXPECT_EQ(ToastText(game), SaveMonitor::kRecovered);
  EXPECT_EQ(game.store().pendingCount(), 0u);
  std::map<std::string, std::string> saved = StoreFile(dir.path());
  EXPECT_EQ(saved["Coins"], "400");
  EXPECT_EQ(saved["Cost"], std::to_string(newPrice));
  int turrets = 0;
  for (int i = 0; i < 10; ++i) turrets += saved["Slot_" + std::to_string(i)] == "0";
  EXPECT_EQ(turrets, 1);
}

TEST(SaveSafety, StoredValuesTheGameCannotProduceAreCorrectedAndNegativeCoinsStay) {
  GameFixture game(
      With(SavedGame({}, {{"Cost", 40}, {"initialPrize", -5}, {"Level", 0}, {"Coins", -300}})));
  game.Step();
  EXPECT_EQ(Board().currentCost, Board().startingCost);
  EXPECT_EQ(LevelManager::Instance->initialPrize, 9000);
  EXPECT_EQ(LevelManager::Instance->Level, 1);
  EXPECT_EQ(CurrencyManager::Instance->currentBalance, -300);
  EXPECT_TRUE(game.log().Contains(
      Log::Level::Error, "Cost: the stored price 40 is below the starting price; using 100"));
  EXPECT_TRUE(game.log().Contains(Log::Level::Error,
                                  "initialPrize: the stored prize base -5 is below 0; using 9000"));
}

// A turret in the hand is on disk at its slot whenever anything flushes: here a kill's coins,
// paid while the player holds the turret, and then the game dies without a word.
TEST(SaveSafety, ATurretCarriedWhenTheGameIsKilledIsInItsSlotOnDisk) {
  TempDir dir;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    {
      // The use slot's strong turret kills the first enemies while slot 3's is in the hand.
      GameFixture game(With(SavedGame({{kUseSlot, 8}, {3, 4}}, {{"Coins", 50}}), dir.path()));
      game.Step();
      game.Press("Slot3");
      game.MoveTo({1.5f, -5.0f});
      for (int frame = 0; frame < 60 * 60 && CurrencyManager::Instance->currentBalance == 50;
           ++frame) {
        game.Step();
      }
      if (CurrencyManager::Instance->currentBalance != 50 && Board().carryingItem) {
        std::raise(SIGKILL);
      }
    }
    ::_exit(1);  // no kill in a minute, or the turret was dropped: the test cannot show it
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

  std::map<std::string, std::string> saved = StoreFile(dir.path());
  EXPECT_NE(saved["Coins"], "50");  // the kill's flush is what reached the disk
  EXPECT_EQ(saved["Slot_3"], "4");
  EXPECT_EQ(saved["Slot_9"], "8");
}

// What the child reports when this machine lets it mount no file system of its own.
constexpr int kNoMount = 77;

// A mount namespace of the process's own, as root or (where the kernel allows it) as root of
// a user namespace of its own; false when neither is allowed.
bool OwnMounts() {
  if (::unshare(CLONE_NEWNS) != 0) {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  }
  return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Runs `body` in a child process that sees a 1 MB disk (a tmpfs) at `disk`, filled up to
// `freeBytes`; the mount is the child's alone and goes with it. Returns what `body` returned,
// or kNoMount.
int OnASmallDisk(const fs::path& disk, std::size_t freeBytes, const std::function<int()>& body) {
  fs::create_directories(disk);
  const pid_t child = ::fork();
  if (child == 0) {
    if (!OwnMounts() || ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0) {
      ::_exit(kNoMount);
    }
    struct statvfs room {};
    ::statvfs(disk.c_str(), &room);
    const std::size_t available = room.f_bavail * room.f_frsize;
    std::ofstream filler(disk / "filler", std::ios::binary);
    const std::string block(1024, 'f');
    for (std::size_t written = 0; written + freeBytes < available; written += block.size()) {
      filler << block;
    }
    filler.close();
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A commit that fails for a full disk must not stop the saves for good: the log of commits
// since the last checkpoint is what fills the disk, and the store gives that room back.
TEST(SaveSafety, AnHourOfBotPlayKeepsSavingOnANearlyFullDisk) {
  TempDir dir;
  const fs::path disk = dir.path() / "disk";
  const fs::path summary = dir.path() / "summary.txt";
  const fs::path stored = dir.path() / "stored.txt";
  const int status = OnASmallDisk(disk, 200 * 1024, [&] {
    const std::string command = std::string(MERGEFORT_BINARY) +
                                " --headless --autoplay --minutes 60 --seed 11 --data-dir '" +
                                (disk / "data").string() + "' > '" + summary.string() + "' 2> '" +
                                (dir.path() / "log.txt").string() + "'";
    const int ran = std::system(command.c_str());
    std::ofstream(stored) << StoreFile(disk / "data")["CurrentWave"];
    return WIFEXITED(ran) ? WEXITSTATUS(ran) : 100;
  });
  if (status == kNoMount) GTEST_SKIP() << "this machine lets the test mount no tmpfs of its own";
  EXPECT_EQ(status, 0) << ReadText(dir.path() / "log.txt").substr(0, 2000);

  std::smatch wave;
  const std::string text = ReadText(summary);
  ASSERT_TRUE(std::regex_search(text, wave, std::regex(R"(last cleared wave (\d+))"))) << text;
  EXPECT_GT(std::stoi(wave[1]), 20);
  EXPECT_EQ(ReadText(stored), wave[1].str());
}

}  // namespace
}  // namespace mf::test
