// The long game: six hours of the shipped numbers, played by the bot's three personas from a
// fresh store, seeds 1 to 3. Each run is the game's own program (`--autoplay --json`), so the
// runs of one persona go side by side; the minute-by-minute progress lines give the course.
// The figures these pin are docs/balance.md's tables; a change of the numbers that breaks one
// shows here first.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <vector>

#include "bot/autoplay_run.hpp"
#include "platform/sanitizer.hpp"
#include "support/game_fixture.hpp"

namespace mf {
namespace {

using test::TempDir;

constexpr int kMinutes = 360;
const int kSeeds[] = {1, 2, 3};

struct Minute {
  int wave = 0, level = 0, turret = 0, deaths = 0;
};

struct LongRun {
  int seed = 0;
  nlohmann::json summary;
  std::map<int, Minute> course;  ///< by game minute, from the progress lines

  /// The course at the last progress line at or before `minute`.
  Minute At(int minute) const {
    auto it = course.upper_bound(minute);
    return it == course.begin() ? Minute{} : std::prev(it)->second;
  }
};

LongRun Play(const std::string& persona, int seed, const std::filesystem::path& data) {
  const std::filesystem::path out = data / "summary.json", err = data / "progress.txt";
  const std::string cmd = std::string(MERGEFORT_BINARY) + " --headless --autoplay --persona " +
                          persona + " --minutes " + std::to_string(kMinutes) + " --seed " +
                          std::to_string(seed) + " --data-dir '" + (data / "store").string() +
                          "' --json >'" + out.string() + "' 2>'" + err.string() + "'";
  LongRun run;
  run.seed = seed;
  if (std::system(cmd.c_str()) != 0) return run;
  std::ifstream(out) >> run.summary;
  const std::regex line(
      R"(autoplay (\d+) min: cleared wave (\d+), coins -?\d+, level (\d+), best turret (\d+), deaths (\d+))");
  std::ifstream progress(err);
  for (std::string text; std::getline(progress, text);) {
    std::smatch m;
    if (std::regex_match(text, m, line))
      run.course[std::stoi(m[1])] = {std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]),
                                     std::stoi(m[5])};
  }
  return run;
}

std::vector<LongRun> PlayAll(const std::string& persona) {
  std::vector<std::unique_ptr<TempDir>> dirs;
  std::vector<std::future<LongRun>> runs;
  for (int seed : kSeeds) {
    dirs.push_back(std::make_unique<TempDir>());
    runs.push_back(std::async(std::launch::async, Play, persona, seed, dirs.back()->path()));
  }
  std::vector<LongRun> done;
  for (auto& r : runs) done.push_back(r.get());
  for (const LongRun& r : done) EXPECT_TRUE(r.summary.is_object()) << persona << " seed " << r.seed;
  return done;
}

const std::vector<LongRun>& Runs(const std::string& persona) {
  static std::map<std::string, std::vector<LongRun>> played;
  auto it = played.find(persona);
  if (it == played.end()) it = played.emplace(persona, PlayAll(persona)).first;
  return it->second;
}

// What every persona's six hours share: play goes on (a later wave at six hours than at
// three), the board always offers a move within five minutes, and no number reaches the top
// of its 32-bit range.
void ExpectTheGameGoesOn(const LongRun& r) {
  const nlohmann::json& s = r.summary;
  SCOPED_TRACE("seed " + std::to_string(r.seed) + ": " + s.dump());
  EXPECT_GT(r.At(360).wave, r.At(180).wave);
  EXPECT_LE(s["longestFrozenMinutes"].get<double>(), 5.0);
  for (const char* key : {"highestCoins", "highestPrice", "highestPrize", "highestHealth"})
    EXPECT_LT(s[key].get<long long>(), INT_MAX) << key;
  EXPECT_EQ(s["errorsLogged"], 0);
}

class LongGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kAddressSanitized) GTEST_SKIP() << "six game hours take minutes under the sanitizers";
  }
};

// A person's first games: safe for five minutes, at most two falls in fifteen; then the keep
// falls now and then (it has no shield), but never more than three times running on one wave.
TEST_F(LongGame, TheNewcomerIsTaughtByFallsButNeverWalledIn) {
  for (const LongRun& r : Runs("newcomer")) {
    SCOPED_TRACE("seed " + std::to_string(r.seed));
    EXPECT_EQ(r.At(5).deaths, 0);
    EXPECT_GE(r.At(5).wave, 8);
    EXPECT_LE(r.At(15).deaths, 2);
    EXPECT_GT(r.summary["deaths"].get<int>(), r.At(20).deaths);
    EXPECT_LE(r.summary["longestDeathRun"].get<int>(), 3);
    ExpectTheGameGoesOn(r);
  }
}

// The newcomer who buys a shield when the keep is low and spins the wheel when it is free
// falls a few times in six hours, never twice running, comes close now and then, and is
// further on at three hours than the newcomer: the shield and the skill show.
TEST_F(LongGame, TheTaughtPlayerFallsRarelyAndGetsFurther) {
  const std::vector<LongRun>& newcomer = Runs("newcomer");
  const std::vector<LongRun>& taught = Runs("taught");
  for (std::size_t i = 0; i < taught.size(); ++i) {
    const LongRun& r = taught[i];
    SCOPED_TRACE("seed " + std::to_string(r.seed));
    EXPECT_GE(r.summary["deaths"].get<int>(), 1);
    EXPECT_LE(r.summary["deaths"].get<int>(), 6);
    EXPECT_LE(r.summary["longestDeathRun"].get<int>(), 1);
    EXPECT_GT(r.summary["closeCalls"].get<int>(), 0);
    EXPECT_GT(r.At(180).wave, newcomer[i].At(180).wave);
    ExpectTheGameGoesOn(r);
  }
}

// The expert: no ceiling reached and still levelling up in the sixth hour.
TEST_F(LongGame, TheExpertStillRisesInTheSixthHour) {
  for (const LongRun& r : Runs("expert")) {
    SCOPED_TRACE("seed " + std::to_string(r.seed));
    EXPECT_GT(r.At(360).level, r.At(300).level);
    ExpectTheGameGoesOn(r);
  }
}

// Taking a reward never costs the keep: the battle holds while a dialog shows, so a player who
// spins the wheel whenever it is free falls no more often than the same player leaving it
// alone (over the three seeds' six hours together).
TEST_F(LongGame, SpinningTheWheelCostsTheKeepNothing) {
  auto deaths = [](bool wheel) {
    int total = 0;
    for (int seed : kSeeds) {
      test::GameFixture::Options o;
      o.scene = "Loading";
      o.seed = static_cast<std::uint32_t>(seed);
      o.tuning = test::Shipped();
      test::GameFixture game(o);
      bot::RunOptions run;
      run.bot = *bot::BotSettings::Persona("taught");
      run.bot.visitsWheel = wheel;
      run.minutes = kMinutes;
      run.seed = static_cast<std::uint32_t>(seed);
      total += bot::AutoplayRun(game.engine, run).Run().deaths;
    }
    return total;
  };
  const int withWheel = deaths(true), without = deaths(false);
  EXPECT_LE(withWheel, without) << "falls with the wheel " << withWheel << ", without " << without;
  RecordProperty("fallsWithWheel", withWheel);
  RecordProperty("fallsWithoutWheel", without);
}

}  // namespace
}  // namespace mf
