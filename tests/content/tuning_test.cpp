// The game's numbers as data: the shipped file, overrides, the reader's one-line refusals, and
// the binary's --tuning and --print-tuning.
#include "content/tuning.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "battle/enemy.hpp"
#include "battle/game.hpp"
#include "content/tuning_reader.hpp"
#include "support/game_fixture.hpp"

namespace mf {
namespace {

using content::Tuning;

const std::filesystem::path kShipped =
    std::filesystem::path(MERGEFORT_SOURCE_DIR) / "assets" / "tuning.json";

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct GameRun {
  int exitCode;
  std::string out;  // standard output
  std::string err;  // standard error
};

GameRun RunGame(const std::string& flags, const test::TempDir& dir) {
  const std::filesystem::path err = dir.path() / "stderr.txt";
  const std::string cmd = std::string(MERGEFORT_BINARY) + " " + flags + " --data-dir " +
                          (dir.path() / "data").string() + " 2>" + err.string();
  std::string out;
  FILE* pipe = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), pipe)) out += buf.data();
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, ReadAll(err)};
}

// The shipped file names every key with the defaults in code, so neither can drift alone.
TEST(Tuning, TheShippedFileHoldsEveryKeyWithTheDefaults) {
  const nlohmann::json shipped = nlohmann::json::parse(ReadAll(kShipped), nullptr, false);
  ASSERT_FALSE(shipped.is_discarded()) << kShipped;
  EXPECT_EQ(shipped, nlohmann::json::parse(content::TuningJson(Tuning{})));
  Tuning read;
  EXPECT_EQ(content::ApplyTuningFile(kShipped, read), "");
  EXPECT_EQ(read, Tuning{});
}

TEST(Tuning, AnOverrideChangesExactlyTheKeysItNames) {
  Tuning tuning;
  // Nested and dotted keys mix.
  ASSERT_EQ(content::ApplyTuning(
                R"({"enemies": {"knight": {"health": 80}}, "waves.bossEvery": 4,
                    "rewards": {"drops": ["Speed Up", "Speed Up"]}})",
                "override.json", tuning),
            "");
  // A bound written as the message writes it is inside the range.
  ASSERT_EQ(content::ApplyTuning(R"({"dropPlane": {"flightSeconds": 0.1}})", "low.json", tuning),
            "");
  Tuning expected;
  expected.dropPlane.flightSeconds = 0.1f;
  expected.enemies.knight.health = 80;
  expected.waves.bossEvery = 4;
  expected.rewards.drops = {"Speed Up", "Speed Up"};
  EXPECT_EQ(tuning, expected);
}

TEST(Tuning, TheBattleSpawnsFromTheTuningInForce) {
  test::GameFixture::Options options;
  options.tuning.enemies.knight.health = 80;
  options.tuning.waves.healthPerWaveNumber = 10;
  test::GameFixture game(options);
  game.RunFor(8);  // the countdown, then the first enemies of wave 2 (the first is a knight)
  ASSERT_TRUE(Game::game);
  ASSERT_FALSE(Game::game->curEnemies.empty());
  const Enemy* first = Game::game->curEnemies.front()->GetComponent<Enemy>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->type, EnemyType::Knight);
  EXPECT_EQ(first->GetMaxHealth(), 80 + 10 * 2);
}

TEST(Tuning, ABadFileIsRefusedInOneLineNamingTheKeyAndChangesNothing) {
  struct Case {
    const char* text;
    const char* message;
  };
  for (const Case& c : {
           Case{R"({"enemies": {"knight": {"health": "abc"}}})",
                "t.json: key 'enemies.knight.health': expected a whole number from 1 to "
                "2147483647, got \"abc\""},
           Case{R"({"enemies": {"knight": {"health": 0}}})",
                "t.json: key 'enemies.knight.health': expected a whole number from 1 to "
                "2147483647, got 0"},
           Case{R"({"turrets": {"levels": 2.5}})",
                "t.json: key 'turrets.levels': expected a whole number from 2 to 15, got 2.5"},
           Case{R"({"turrets": {"damageGrowth": true}})",
                "t.json: key 'turrets.damageGrowth': expected a number from 1 to 10, got true"},
           Case{R"({"waves": {"shortPauseMax": 99}})",
                "t.json: key 'waves.shortPauseMax': expected a number from 0 to 60, got 99"},
           // Either end of a range may move, but not past the other (the default max is 2).
           Case{R"({"waves": {"longPauseMin": 3}})",
                "t.json: key 'waves.longPauseMin': expected at most waves.longPauseMax (2), got 3"},
           Case{R"({"waves.shortPauseMin": 0.5, "waves.shortPauseMax": 0.25})",
                "t.json: key 'waves.shortPauseMin': expected at most waves.shortPauseMax (0.25), "
                "got 0.5"},
           Case{R"({"rewards": {"drops": ["Speed Up", "Gold"]}})",
                "t.json: key 'rewards.drops': expected a list of names among Upgrade Fire Rate, "
                "Damage Upgrade, Speed Up, x4 Reward Box, got \"Gold\""},
           // A good key before the unknown one is not taken either.
           Case{R"({"shield": {"cost": 5}, "enemies": {"knigt": {"health": 3}}})",
                "t.json: unknown key 'enemies.knigt.health'"},
           Case{R"({"turrets": 3})", "t.json: unknown key 'turrets'"},
           Case{R"({"turrets": )", "t.json: not JSON (expected one object of tuning keys)"},
           Case{"[1, 2]", "t.json: expected one JSON object of tuning keys, got [1,2]"},
           // Deeper than the longest key is refused before the parser sees it; brackets in
           // strings do not count.
           Case{R"({"enemies": {"knight": {"health": {"x": 1}}}})",
                "t.json: nested deeper than any key (more than 3 levels)"},
           Case{R"({"rewards": {"drops": [["Speed Up"]]}})",
                "t.json: nested deeper than any key (more than 3 levels)"},
           Case{R"({"a[[[[\"{{{{": {"b": 1}})", "t.json: unknown key 'a[[[[\"{{{{.b'"},
           // The message stays one line whatever the key holds.
           Case{R"({"k\night": 1})", "t.json: unknown key 'k\\night'"},
       }) {
    SCOPED_TRACE(c.text);
    Tuning tuning;
    EXPECT_EQ(content::ApplyTuning(c.text, "t.json", tuning), c.message);
    EXPECT_EQ(tuning, Tuning{});
  }
}

TEST(Tuning, TheBinaryRefusesABadFileWithExitCodeOne) {
  test::TempDir dir;
  const std::filesystem::path bad = dir.path() / "bad.json";
  std::ofstream(bad) << R"({"enemies": {"knight": {"health": "abc"}}})";
  const GameRun run = RunGame("--headless --frames 1 --tuning " + bad.string(), dir);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "mergefort: " + bad.string() +
                         ": key 'enemies.knight.health': expected a whole number from 1 to "
                         "2147483647, got \"abc\"\n");

  // 50,000 levels (300 KB) once overflowed the stack of the parser and of the reader.
  const std::filesystem::path deep = dir.path() / "deep.json";
  {
    std::ofstream out(deep);
    for (int i = 0; i < 50000; ++i) out << "{\"a\":";
    out << 1;
    for (int i = 0; i < 50000; ++i) out << "}";
  }
  const GameRun deepRun = RunGame("--headless --frames 1 --tuning " + deep.string(), dir);
  EXPECT_EQ(deepRun.exitCode, 1);
  EXPECT_EQ(deepRun.err,
            "mergefort: " + deep.string() + ": nested deeper than any key (more than 3 levels)\n");
}

// What a file in range can make the game do is bounded: the worst the issue found (an
// immortal knight, archers firing wide, fast arrows as often as they may) at the edges of the
// ranges plays a game minute in a fraction of a second. Past the edges the file is refused.
TEST(Tuning, TheWorstInRangeFilePlaysAGameMinuteQuickly) {
  test::TempDir dir;
  const std::filesystem::path worst = dir.path() / "worst.json";
  std::ofstream(worst) << R"({"enemies": {"knight": {"health": 2147483647},
      "archer": {"attackRate": 0.1, "projectileSpeed": 100},
      "mage": {"attackRate": 0.1, "projectileSpeed": 100}},
      "kings.archer.attack1Rate": 0.1, "kings.archer.attack2Rate": 0.1,
      "shots": {"arrow": {"radius": 0.5}, "orb": {"radius": 0.5}, "mageShot": {"radius": 0.5},
                "bullet": {"radius": 0.5}},
      "turrets": {"firstAttackRate": 0.05, "lastAttackRate": 0.05, "bulletSpeed": 0.1},
      "shield.startHealth": 2147483647, "waves.enemiesPerWaveNumber": 1000})";
  const auto start = std::chrono::steady_clock::now();
  const GameRun run =
      RunGame("--headless --autoplay --minutes 1 --seed 3 --tuning " + worst.string(), dir);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // About 0.1 s here; the sanitizer build runs several times slower.
  EXPECT_LT(seconds, 3.0);

  const std::filesystem::path issue = dir.path() / "issue.json";
  std::ofstream(issue) << R"({"enemies": {"knight": {"health": 2147483647},
      "archer": {"attackRate": 0.01, "projectileSpeed": 1000}}, "shots.arrow.radius": 5})";
  Tuning tuning;
  EXPECT_EQ(content::ApplyTuningFile(issue, tuning),
            issue.string() +
                ": key 'enemies.archer.attackRate': expected a number from 0.1 to 3600, got 0.01");
}

TEST(Tuning, PrintTuningShowsTheMergedNumbersAndReadsBackTheSame) {
  test::TempDir dir;
  const std::filesystem::path partial = dir.path() / "partial.json";
  std::ofstream(partial) << R"({"shield": {"cost": 1234}, "turrets.bulletSpeed": 12.5})";
  const GameRun merged = RunGame("--print-tuning --tuning " + partial.string(), dir);
  ASSERT_EQ(merged.exitCode, 0) << merged.err;
  Tuning expected;
  expected.shield.cost = 1234;
  expected.turrets.bulletSpeed = 12.5f;
  EXPECT_EQ(merged.out, content::TuningJson(expected));

  const std::filesystem::path printed = dir.path() / "printed.json";
  std::ofstream(printed) << merged.out;
  const GameRun again = RunGame("--print-tuning --tuning " + printed.string(), dir);
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out, merged.out);
}

}  // namespace
}  // namespace mf
