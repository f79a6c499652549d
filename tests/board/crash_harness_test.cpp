// The crash harness: a game played by random presses is killed (SIGKILL) at a random frame,
// again and again on the same save, and every restart is held against what the game had
// flushed. After each save that reaches the disk the child reports the game as it stood (the
// turrets on the board and in the hand, the coins, the price); the parent then reads the file
// through a connection of its own (it never opens the store as the game does) and finds
// exactly that: no turret missing, coins and price in step.
//
// 40 kills run in the normal suite (a few seconds); MERGEFORT_CRASH_KILLS=200 runs more:
//   MERGEFORT_CRASH_KILLS=200 ./build/tests/board_tests --gtest_filter='CrashHarness*'
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/board_helpers.hpp"
#include "economy/currency_manager.hpp"
#include "platform/tap_target.hpp"

namespace mf::test {
namespace {

// What a player would count: the turret levels they own (board and hand), coins and price.
struct Standing {
  std::multiset<int> turrets;
  int coins = 0;
  int cost = 0;

  std::string Text() const {
    std::ostringstream out;
    out << "coins " << coins << " cost " << cost << " turrets";
    for (int id : turrets) out << " " << id;
    return out.str();
  }
  bool operator==(const Standing&) const = default;
};

Standing Live() {
  Standing now;
  for (int i = 0; i < 10; ++i) {
    if (IdIn(i) >= 0) now.turrets.insert(IdIn(i));
  }
  const Ref<ItemInfo>& hand = Board().carryingItem;
  if (hand && !hand->gameObject().removalPending()) {
    now.turrets.insert(hand->itemId);
    // The board's rule for a board that filled up during the drag (a reward box landed in the
    // hand's slot): the box, worth a level-0 turret, gives way to the turret in the hand.
    if (Board().AllSlotsOccupied()) now.turrets.erase(now.turrets.find(IdIn(hand->slotId)));
  }
  now.coins = CurrencyManager::Instance->currentBalance;
  now.cost = Board().currentCost;
  return now;
}

// The store file's keys and values as text, read as any reader of the file would see it.
// Through the library, not the sqlite3 tool: forty runs of the tool were a third of the test.
std::map<std::string, std::string> ReadStoreFile(const std::filesystem::path& dir) {
  std::map<std::string, std::string> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((dir / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, "select key, value from prefs", -1, &rows, nullptr) == SQLITE_OK) {
      while (sqlite3_step(rows) == SQLITE_ROW) {
        auto text = [&](int column) {
          const unsigned char* t = sqlite3_column_text(rows, column);
          return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        out[text(0)] = text(1);
      }
    }
    sqlite3_finalize(rows);
  }
  sqlite3_close(db);
  return out;
}

Standing OnDisk(const std::filesystem::path& dir) {
  std::map<std::string, std::string> saved = ReadStoreFile(dir);
  Standing disk;
  for (int i = 0; i < 10; ++i) {
    const auto it = saved.find("Slot_" + std::to_string(i));
    if (it != saved.end() && it->second != "-1") disk.turrets.insert(std::stoi(it->second));
  }
  disk.coins = saved.count("Coins") ? std::stoi(saved["Coins"]) : 220;
  disk.cost = saved.count("Cost") ? std::stoi(saved["Cost"]) : 100;
  return disk;
}

// A player who presses at random: buys, drags turrets about (holding some for a while, while
// the use slot's turret earns coins), closes what opens. One frame per call.
class RandomPlayer {
 public:
  RandomPlayer(GameFixture& game, std::uint32_t seed) : game_(game), random_(seed) {}

  void Frame() {
    if (holdFor_ > 0) {
      if (--holdFor_ == 0) {
        game_.engine.input.FeedPointerUp(Point(SlotName(Pick(10))));
      } else {
        game_.engine.input.FeedPointerMove(Point(SlotName(Pick(10))));
      }
    } else if (wait_ > 0) {
      --wait_;
    } else {
      Act();
      wait_ = 5 + Pick(30);
    }
    game_.Step();
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  Vector2 Point(const std::string& name) {
    GameObject* target = FindTapTarget(game_.scene(), name);
    std::optional<Vector2> at = target ? TapPointOf(game_.scene(), *target) : std::nullopt;
    return at.value_or(Vector2(360, 1000));
  }
  bool Tappable(const char* name) { return FindTapTarget(game_.scene(), name) != nullptr; }

  void Act() {
    for (const char* close : {"NewUnlockedCloseButton", "LevelUpCloseButton", "NewWaveCloseButton",
                              "ClaimButton", "RestartButton"}) {
      if (Tappable(close)) {
        game_.engine.input.FeedPointerDown(Point(close));
        game_.Step();
        game_.engine.input.FeedPointerUp(Point(close));
        return;
      }
    }
    if (Pick(3) == 0) {
      game_.engine.input.FeedPointerDown(Point("BuyButton"));
      game_.Step();
      game_.engine.input.FeedPointerUp(Point("BuyButton"));
      return;
    }
    // Never the use slot: its turret earns the coins whose flushes the harness watches.
    game_.engine.input.FeedPointerDown(Point(SlotName(Pick(9))));
    holdFor_ = 2 + Pick(120);
  }

  GameFixture& game_;
  std::mt19937 random_;
  int holdFor_ = 0;
  int wait_ = 0;
};

int Kills() {
  const char* wanted = std::getenv("MERGEFORT_CRASH_KILLS");
  return wanted && std::atoi(wanted) > 0 ? std::atoi(wanted) : 40;
}

TEST(CrashHarness, EveryRestartHasWhatTheLastSaveHeldAndNoTurretIsMissing) {
  TempDir dir;
  std::mt19937 random(2024);
  int savesSeen = 0, killedMidDrag = 0;
  std::string previousDisk;
  for (int run = 0; run < Kills(); ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const int killAt = std::uniform_int_distribution<int>(20, 1200)(random);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(report[0]);
      {
        // The first run starts from a save with coins to spend and a turret that kills.
        GameFixture game(
            With(run == 0 ? SavedGame({{kUseSlot, 7}, {0, 1}, {1, 1}, {2, 3}}, {{"Coins", 3000}})
                          : nullptr,
                 dir.path(), static_cast<std::uint32_t>(run + 1)));
        auto tell = [&](const std::string& line) {
          const std::string text = line + "\n";
          if (::write(report[1], text.data(), text.size()) < 0) ::_exit(2);
        };
        game.Step();
        tell("start " + Live().Text());
        game.store().onSave = [&, inner = game.store().onSave](bool saved) {
          if (inner) inner(saved);
          if (saved) tell("saved " + Live().Text());
        };
        RandomPlayer player(game, static_cast<std::uint32_t>(run * 7919 + 1));
        for (int frame = 0; frame < killAt; ++frame) player.Frame();
        const Ref<ItemInfo>& hand = Board().carryingItem;
        tell(hand && !hand->gameObject().removalPending() ? "kill mid-drag" : "kill");
        std::raise(SIGKILL);
      }
      ::_exit(1);
    }
    ::close(report[1]);
    std::vector<std::string> lines;
    FILE* in = ::fdopen(report[0], "r");
    char line[1024];
    while (std::fgets(line, sizeof line, in)) {
      std::string text(line);
      text.pop_back();
      lines.push_back(text);
    }
    ::fclose(in);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    ASSERT_FALSE(lines.empty());

    // The restart showed what the disk held after the run before.
    ASSERT_EQ(lines.front().rfind("start ", 0), 0u) << lines.front();
    if (run > 0) {
      EXPECT_EQ(lines.front().substr(6), previousDisk) << "the restart lost something";
    }
    // And the disk now holds what the game stood at when it last saved.
    std::string lastSaved;
    for (const std::string& l : lines) {
      if (l.rfind("saved ", 0) == 0) {
        lastSaved = l.substr(6);
        ++savesSeen;
      }
    }
    killedMidDrag += lines.back() == "kill mid-drag";
    const Standing disk = OnDisk(dir.path());
    if (!lastSaved.empty()) {
      EXPECT_EQ(disk.Text(), lastSaved) << "the last save's game is not what the disk holds";
    }
    previousDisk = disk.Text();
    if (HasFatalFailure() || HasFailure()) break;
  }
  std::printf("%d kills, %d of them mid-drag, %d saves checked\n", Kills(), killedMidDrag,
              savesSeen);
  EXPECT_GT(savesSeen, Kills());           // the runs saved often: the test looked at something
  EXPECT_GT(killedMidDrag, Kills() / 10);  // and many kills came with a turret in the hand
}

}  // namespace
}  // namespace mf::test
