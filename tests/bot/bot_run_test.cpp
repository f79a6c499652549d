// Whole-game runs of the bot, headless: how far it gets, that a seed and a store fix the game,
// that it gets up again after a death, and that a run killed half-way leaves a store the next
// run goes on from.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "bot/autoplay_run.hpp"
#include "support/game_fixture.hpp"
#include "support/sqlite_shell.hpp"

namespace mf {
namespace {

using test::GameFixture;
using test::TempDir;

GameFixture::Options From(std::string scene, std::filesystem::path dataDir = {},
                          std::function<void(Prefs&)> prepare = {}, std::uint32_t seed = 1) {
  GameFixture::Options o;
  o.tuning = test::Shipped();  // the bot plays the balance as shipped
  o.scene = std::move(scene);
  o.seed = seed;
  o.dataDir = std::move(dataDir);
  o.prepare = std::move(prepare);
  return o;
}

bot::RunStats Play(GameFixture& game, double minutes, std::uint32_t seed = 1,
                   std::function<bool()> interrupted = {}, const char* persona = "expert") {
  bot::RunOptions options;
  options.bot = *bot::BotSettings::Persona(persona);
  options.minutes = minutes;
  options.seed = seed;
  options.interrupted = std::move(interrupted);
  bot::AutoplayRun run(game.engine, std::move(options));
  return run.Run();
}

// Everything but the speed, which is the one figure a machine decides.
std::string Comparable(bot::RunStats s) {
  s.gameSecondsPerWallSecond = 0;
  return s.SummaryJson();
}

std::string StoreDump(Prefs& store) {
  std::string out;
  store.ForEach([&](const std::string& key, const Prefs::Value& v) {
    out += key + "=" +
           (std::holds_alternative<int>(v) ? std::to_string(std::get<int>(v))
                                           : std::get<std::string>(v)) +
           ";";
  });
  return out;
}

// The game's balance decides this one: a new player (the bot) from a fresh store should clear
// the first waves, up to wave 8, within ten minutes.
TEST(AutoplayRun, ClearsWaveEightWithinTenMinutesFromAFreshStore) {
  GameFixture game(From("Loading"));
  bot::RunStats stats = Play(game, 10);
  EXPECT_GE(stats.lastClearedWave, 8) << stats.SummaryText();
  EXPECT_GE(stats.wavesCleared, 4);
  EXPECT_EQ(stats.errorsLogged, 0);
  EXPECT_GT(stats.coinsEarned, 0);
  EXPECT_GT(stats.coinsSpent, 0);
  EXPECT_GE(stats.highestTurretLevel, 4);
}

// A person in their first games (no shields, no wheel, no plane) gets through the first waves
// without falling in the first five minutes.
TEST(AutoplayRun, ANewcomerClearsWaveEightInFiveMinutesWithoutFalling) {
  GameFixture game(From("Loading"));
  bot::RunStats stats = Play(game, 5, 1, {}, "newcomer");
  EXPECT_GE(stats.lastClearedWave, 8) << stats.SummaryText();
  EXPECT_EQ(stats.deaths, 0) << stats.SummaryText();
  EXPECT_EQ(stats.errorsLogged, 0);
}

TEST(AutoplayRun, TheSameSeedAndStoreGiveTheSameGame) {
  std::string summaries[2], stores[2];
  for (int i = 0; i < 2; ++i) {
    TempDir data;
    GameFixture game(From("Loading", data.path(), {}, 7));
    summaries[i] = Comparable(Play(game, 4, 7));
    stores[i] = StoreDump(game.store());
  }
  EXPECT_EQ(summaries[0], summaries[1]);
  EXPECT_EQ(stores[0], stores[1]);
  EXPECT_NE(summaries[0].find("\"seed\":7"), std::string::npos);
}

// The command line: `mergefort --headless --autoplay --json` on a fresh folder, twice.
TEST(AutoplayCommand, PrintsOneJsonSummaryThatOnlyTheSpeedSetsApart) {
  std::string lines[2];
  for (std::string& line : lines) {
    TempDir data;
    const std::string cmd = std::string(MERGEFORT_BINARY) +
                            " --headless --autoplay --minutes 2 --json --seed 5 --data-dir " +
                            data.path().string() + " 2>" + (data.path() / "progress.txt").string();
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) line += buf.data();
    ASSERT_EQ(pclose(pipe), 0) << line;
    std::ifstream progress(data.path() / "progress.txt");
    std::string first;
    std::getline(progress, first);
    EXPECT_EQ(first.rfind("autoplay 1 min: cleared wave ", 0), 0u) << first;
  }
  ASSERT_EQ(std::count(lines[0].begin(), lines[0].end(), '\n'), 1) << lines[0];
  nlohmann::json a = nlohmann::json::parse(lines[0]), b = nlohmann::json::parse(lines[1]);
  EXPECT_GT(a["gameSecondsPerWallSecond"].get<double>(), 0);
  const std::string tail = ",\"gameSecondsPerWallSecond\":";
  EXPECT_EQ(lines[0].substr(0, lines[0].find(tail)), lines[1].substr(0, lines[1].find(tail)));
  EXPECT_EQ(a["seed"], 5);
  EXPECT_EQ(a["gameMinutes"], 2.0);
  EXPECT_EQ(a["errorsLogged"], 0);
  EXPECT_EQ(a["interrupted"], false);
  for (const char* key : {"wavesCleared", "bossWavesWon", "lastClearedWave", "deaths", "restarts",
                          "coinsEarned", "coinsSpent", "coins", "level", "highestTurretLevel"}) {
    EXPECT_TRUE(a.contains(key)) << key;
    EXPECT_EQ(a[key], b[key]) << key;
  }
}

TEST(AutoplayRun, AnInterruptedRunSaysSoAndCountsTheMinutesItPlayed) {
  GameFixture game(From("Loading"));
  const bot::RunStats stats = Play(game, 10, 1, [&game] { return game.engine.time.time >= 90; });
  EXPECT_TRUE(stats.interrupted);
  EXPECT_NEAR(stats.gameMinutes, 1.5, 0.01);
  EXPECT_NE(stats.SummaryText().find("interrupted"), std::string::npos) << stats.SummaryText();
  EXPECT_EQ(nlohmann::json::parse(stats.SummaryJson())["interrupted"], true);
}

// Starts `mergefort --headless --autoplay --minutes 600` on `data` in a child, its standard
// output to out.txt and its progress lines to progress.txt there, and returns once the run has
// played its first game minute (its first progress line), not after a fixed wait.
pid_t StartLongBotRun(const TempDir& data, bool json) {
  const std::string out = (data.path() / "out.txt").string();
  const std::string progress = (data.path() / "progress.txt").string();
  const std::string dir = data.path().string();
  const pid_t child = fork();
  if (child == 0) {
    std::freopen(out.c_str(), "w", stdout);
    std::freopen(progress.c_str(), "w", stderr);
    execl(MERGEFORT_BINARY, MERGEFORT_BINARY, "--headless", "--autoplay", "--minutes", "600",
          "--seed", "1", "--data-dir", dir.c_str(), json ? "--json" : "--headless", nullptr);
    _exit(127);
  }
  const auto begin = std::chrono::steady_clock::now();
  auto played = [&] {
    std::ifstream lines(progress);
    std::string line;
    while (std::getline(lines, line)) {
      if (line.find(" min: ") != std::string::npos) return true;
    }
    return false;
  };
  while (child > 0 && !played() &&
         std::chrono::steady_clock::now() - begin < std::chrono::seconds(20)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return child;
}

using test::SqliteShell;

// `mergefort --headless --autoplay` stopped by a signal: the summary of what it played, and
// the shell's code for the signal.
TEST(AutoplayCommand, ASignalEndsTheRunWithItsSummaryAndTheSignalsExitCode) {
  for (auto [signal, code, json] :
       {std::tuple{SIGINT, 130, true}, std::tuple{SIGTERM, 143, false}}) {
    TempDir data;
    const pid_t child = StartLongBotRun(data, json);
    ASSERT_GE(child, 0);
    kill(child, signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), code);
    std::ifstream in(data.path() / "out.txt");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (json) {
      const nlohmann::json summary = nlohmann::json::parse(text);
      EXPECT_EQ(summary["interrupted"], true);
      EXPECT_GT(summary["gameMinutes"].get<double>(), 0);
      EXPECT_LT(summary["gameMinutes"].get<double>(), 600);
    } else {
      EXPECT_NE(text.find(", interrupted)"), std::string::npos) << text;
      EXPECT_EQ(text.find("(600 game minutes"), std::string::npos) << text;
    }
  }
}

// A headless bot holds its store for the whole run: the sqlite3 shell is shut out while it
// plays, and what it flushed is there once it is killed outright.
TEST(AutoplayCommand, AHeadlessRunHoldsItsStoreAndAKillLeavesWhatItFlushed) {
  TempDir data;
  const pid_t child = StartLongBotRun(data, true);
  ASSERT_GE(child, 0);
  const std::string during =
      SqliteShell(data.path(), "SELECT value FROM prefs WHERE key = 'Coins'");
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
  EXPECT_NE(during.find("locked"), std::string::npos) << during;

  const std::string after = SqliteShell(data.path(), "SELECT value FROM prefs WHERE key = 'Coins'");
  EXPECT_GT(std::atoi(after.c_str()), 0) << after;
  GameFixture game(From("Game", data.path()));
  EXPECT_GT(game.store().GetInt("CurrentWave", 0), 0) << "a minute of play cleared a wave";
}

TEST(AutoplayRun, AfterADeathItRestartsFromTheEndScreenAndPlaysOn) {
  // A boss wave with an empty board and no coins: the keep (of the rule tests' numbers)
  // falls quickly.
  GameFixture::Options o = From("Game", {}, [](Prefs& p) {
    p.SetInt("CurrentWave", 28);
    p.SetInt("Coins", 0);
  });
  o.tuning = test::RulesTuning();
  GameFixture game(o);
  bot::RunStats stats = Play(game, 3);
  EXPECT_GE(stats.deaths, 1) << stats.SummaryText();
  // Each end screen was answered, except perhaps one that came at the very end.
  EXPECT_GE(stats.restarts, stats.deaths - 1);
  EXPECT_LE(stats.restarts, stats.deaths);
  EXPECT_EQ(game.engine.scenes().activeName(), "Game");
  EXPECT_FALSE(game.engine.quitRequested());
}

TEST(AutoplayRun, AStoreLeftByAKilledRunIsPlayedOnWithoutError) {
  TempDir data;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child plays and is killed in the middle of a frame-by-frame run, with writes pending.
    GameFixture game(From("Loading", data.path()));
    Play(game, 10, 1, [&game] {
      if (game.engine.time.time > 150) std::raise(SIGKILL);
      return false;
    });
    _exit(3);  // not killed: the test below fails
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the child was not killed mid-run";

  GameFixture game(From("Loading", data.path()));
  ASSERT_TRUE(game.store().HasKey("Coins")) << "the killed run's flushed progress is there";
  const int waveBefore = game.store().GetInt("CurrentWave", 0);
  bot::RunStats stats = Play(game, 3);
  EXPECT_EQ(stats.errorsLogged, 0);
  for (const Log::Line& line : game.log().lines()) {
    EXPECT_NE(line.level, Log::Level::Error) << line.text;
  }
  EXPECT_GE(stats.lastClearedWave, waveBefore);
  EXPECT_GT(stats.coinsEarned + stats.coinsSpent, 0) << "the second run played";
  EXPECT_TRUE(game.store().Save()) << game.store().lastError();
}

}  // namespace
}  // namespace mf
