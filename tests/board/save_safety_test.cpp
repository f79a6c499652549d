// The save under trouble: a disk that refuses writes, a turret in the hand when the game dies.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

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

}  // namespace
}  // namespace mf::test
