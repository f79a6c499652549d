// The mergefort binary as outside tools use it: scripts in, JSON dump lines out, exit codes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "platform/prefs.hpp"
#include "support/game_fixture.hpp"

namespace mf {
namespace {

struct RunResult {
  int exitCode;
  std::string out;
};

RunResult RunGame(const std::string& args, const std::string& script) {
  test::TempDir scratch;
  std::filesystem::path file = scratch.path() / "script.txt";
  std::ofstream(file) << script;
  std::string cmd = std::string(MERGEFORT_BINARY) + " --headless --seed 1 " + args + " --script " +
                    file.string() + " 2>&1";
  RunResult r{0, {}};
  FILE* pipe = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), pipe)) r.out += buf.data();
  int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(HeadlessDriver, DumpHasExactlyTheAgreedMembers) {
  test::TempDir data;
  RunResult r =
      RunGame("--data-dir " + data.path().string() + " --scene Game", "frames 3\ndump\nquit\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  std::string line = r.out.substr(r.out.find('{'));
  line = line.substr(0, line.find('\n'));
  nlohmann::json dump = nlohmann::json::parse(line);
  std::vector<std::string> keys;
  for (auto& [k, v] : dump.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"controls", "dialogs", "log", "scene", "store", "tags",
                                            "texts", "time", "timeScale"}));
  EXPECT_EQ(dump["scene"], "Game");
  EXPECT_NEAR(dump["time"].get<double>(), 3.0 / 60, 1e-6);
  EXPECT_EQ(dump["timeScale"], 1.0);
  EXPECT_TRUE(dump["store"].is_object());
  EXPECT_TRUE(dump["log"].is_array());
}

TEST(HeadlessDriver, AScriptPlaysWithKeysThroughTheSameFocusAsTheKeyboard) {
  test::TempDir data;
  // Menu: the first key shows the focus on PLAY, Return presses it; in the game, Tab and
  // Shift+Tab are known keys, and Return on the buy control buys.
  RunResult r = RunGame("--data-dir " + data.path().string() + " --scene Menu",
                        "frames 1\nkey Down\nkey Return\nwait 6\nkey Down\nkey Tab\n"
                        "key Shift+Tab\nkey Right\nkey Down\nkey Right\nkey Return\ndump\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  nlohmann::json dump = nlohmann::json::parse(r.out.substr(r.out.find('{')));
  EXPECT_EQ(dump["scene"], "Game");
  int turrets = 0;
  for (int i = 0; i < 10; ++i) turrets += dump["store"]["Slot_" + std::to_string(i)] != -1;
  EXPECT_EQ(turrets, 1) << "the buy control pressed with Return";
}

TEST(HeadlessDriver, AScriptErrorNamesTheLineExitsTwoAndSavesTheStore) {
  test::TempDir data;
  struct Case {
    std::string script, message;
  };
  for (const Case& c : {Case{"frames 1\nfly away\n", "script line 2: unknown command 'fly'"},
                        Case{"\n# comment\ntap NoSuchThing\n",
                             "script line 3: no object a tap can reach is named 'NoSuchThing'"},
                        Case{"wait soon\n", "script line 1: wait needs a number of seconds"}}) {
    RunResult r = RunGame("--data-dir " + data.path().string(), c.script);
    EXPECT_EQ(r.exitCode, 2) << c.script;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
  EXPECT_TRUE(std::filesystem::exists(data.path() / "prefs.sqlite3"));
}

// Counts a script cannot run are errors, not hangs or overflows.
TEST(HeadlessDriver, FramesAndWaitsBeyondWhatCanBeCountedAreScriptErrors) {
  test::TempDir data;
  for (const char* line :
       {"frames 1e12", "frames 3000000000", "frames 5184001", "frames -1", "frames 2.5",
        "wait 1e300", "wait 86401", "wait -1", "wait inf", "wait nan"}) {
    RunResult r = RunGame("--data-dir " + data.path().string(), "frames 1\n" + std::string(line));
    EXPECT_EQ(r.exitCode, 2) << line << ": " << r.out;
    EXPECT_NE(r.out.find("script line 2: "), std::string::npos) << line << ": " << r.out;
  }
}

TEST(HeadlessDriver, AFontPathThatIsNoFileIsOneClearMessageAndExitOne) {
  test::TempDir folder;
  for (const std::string& font : {folder.path().string(), std::string("/dev/zero"),
                                  (folder.path() / "missing.ttf").string()}) {
    RunResult r = RunGame("--font " + font, "quit\n");
    EXPECT_EQ(r.exitCode, 1) << font << ": " << r.out;
    EXPECT_NE(r.out.find("mergefort: --font: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(font), std::string::npos) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  }
}

// The game started as a child with `args`, signalled once it prints its first dump line (its
// script has got that far); it must end soon after.
struct Signalled {
  int exitCode = -1;
  double secondsToEnd = 0;
  bool dumped = false;  // the dump line came (else the signal went after 20 s)
};
// With `input`, the child's standard input is a pipe that gets `input` and then stays open and
// empty, as a script typed at a terminal waits for its next line.
Signalled RunAndSignal(const std::vector<std::string>& args, int signal,
                       std::optional<std::string> input = std::nullopt) {
  std::vector<char*> argv{const_cast<char*>(MERGEFORT_BINARY)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int in[2] = {-1, -1}, out[2] = {-1, -1};
  if ((input && pipe(in) != 0) || pipe(out) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    if (input) {
      dup2(in[0], 0);
      close(in[1]);
    }
    dup2(out[1], 1);
    close(out[0]);
    std::freopen("/dev/null", "w", stderr);
    execv(MERGEFORT_BINARY, argv.data());
    _exit(127);
  }
  Signalled result;
  if (child < 0) return result;
  close(out[1]);
  if (input) {
    EXPECT_EQ(write(in[1], input->data(), input->size()), static_cast<ssize_t>(input->size()));
  }
  // Reads the child's output until a line begins with '{' (a dump), for at most 20 s.
  std::string seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!result.dumped && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{out[0], POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(got));
    result.dumped = seen.rfind('{', 0) == 0 || seen.find("\n{") != std::string::npos;
  }
  kill(child, signal);
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      break;
    }
    // Keeps the pipe drained, so the child never blocks on a full one.
    char buffer[4096];
    pollfd ready{out[0], POLLIN, 0};
    if (poll(&ready, 1, 5) > 0 && read(out[0], buffer, sizeof buffer) <= 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  result.secondsToEnd =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  close(out[0]);
  if (input) {
    close(in[0]);
    close(in[1]);
  }
  return result;
}

TEST(HeadlessDriver, ASignalStopsARunningScriptAndTheStoreIsSavedAsAtAQuit) {
  // What the script's tap changed (a reward box may land in another slot as time passes).
  auto storeOf = [](const std::filesystem::path& dir) {
    std::string out;
    auto store = Prefs::Open(dir);
    EXPECT_TRUE(store.prefs) << store.error;
    if (!store.prefs) return out;
    for (const char* key : {"Coins", "Cost", "Slot_4", "guideStep"})
      out += std::string(key) + "=" + std::to_string(store.prefs->GetInt(key, -9)) + ";";
    return out;
  };
  test::TempDir quit;
  ASSERT_EQ(
      RunGame("--scene Game --data-dir " + quit.path().string(), "tap BuyButton\nquit\n").exitCode,
      0);
  for (auto [signal, code] : {std::pair{SIGTERM, 143}, std::pair{SIGINT, 130}}) {
    test::TempDir data;
    const std::filesystem::path script = data.path() / "script.txt";
    // The dump says the tap is done; then a day of game time, far longer than the signal
    // takes to come.
    std::ofstream(script) << "tap BuyButton\ndump\nwait 86400\ndump\n";
    const Signalled run =
        RunAndSignal({"--headless", "--seed", "1", "--scene", "Game", "--data-dir",
                      data.path().string(), "--script", script.string()},
                     signal);
    EXPECT_TRUE(run.dumped) << "signal " << signal;
    EXPECT_EQ(run.exitCode, code) << "signal " << signal;
    EXPECT_LT(run.secondsToEnd, 5);
    EXPECT_EQ(storeOf(data.path()), storeOf(quit.path())) << "signal " << signal;
  }
  // A script read from standard input that waits for its next line stops at once too.
  test::TempDir waiting;
  const Signalled run = RunAndSignal({"--headless", "--seed", "1", "--scene", "Game", "--data-dir",
                                      waiting.path().string(), "--script", "-"},
                                     SIGTERM, "dump\n");
  EXPECT_TRUE(run.dumped);
  EXPECT_EQ(run.exitCode, 143);
  EXPECT_LT(run.secondsToEnd, 5);

  // So does a script file that is a pipe still open, at a terminal's hang-up as at SIGTERM.
  for (auto [signal, code] : {std::pair{SIGTERM, 143}, std::pair{SIGHUP, 129}}) {
    test::TempDir data;
    const std::filesystem::path fifo = data.path() / "script.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Held open for reading and writing, so neither end waits for the other to open.
    const int writer = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, "dump\n", 5), 5);
    const Signalled piped =
        RunAndSignal({"--headless", "--seed", "1", "--scene", "Game", "--data-dir",
                      data.path().string(), "--script", fifo.string()},
                     signal);
    close(writer);
    EXPECT_TRUE(piped.dumped) << "signal " << signal;
    EXPECT_EQ(piped.exitCode, code) << "signal " << signal;
    EXPECT_LT(piped.secondsToEnd, 5) << "signal " << signal;
  }
}

// The store a run starts from, written before the game opens the folder.
void SaveGame(const std::filesystem::path& dir, const std::map<std::string, int>& ints) {
  Prefs::OpenResult opened = Prefs::Open(dir);
  ASSERT_TRUE(opened.prefs) << opened.error;
  for (const auto& [key, value] : ints) opened.prefs->SetInt(key, value);
  ASSERT_TRUE(opened.prefs->Save()) << opened.prefs->lastError();
}

// The first dump line of a run's output.
nlohmann::json FirstDump(const std::string& out) {
  const auto at = out.find("\n{");
  if (at == std::string::npos) return {};
  return nlohmann::json::parse(out.substr(at + 1, out.find('\n', at + 1) - at - 1));
}

// A press on the plane opens its offer and hides the plane; the tap still completes.
TEST(HeadlessDriver, ATapOnAnObjectThePressHidesCompletes) {
  test::TempDir data;
  RunResult r = RunGame("--data-dir " + data.path().string() + " --scene Game",
                        "wait 32\ntap DropPlane\ndump\nquit\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  nlohmann::json dump = FirstDump(r.out);
  ASSERT_TRUE(dump.is_object()) << r.out;
  EXPECT_EQ(dump["dialogs"]["DropRewardDialog"], true);
  EXPECT_FALSE(dump["controls"].contains("DropPlane"));
}

// The names of the README's "Tap" column, as they stand in its table (what stands in brackets
// explains a name, such as a store key).
std::set<std::string> ReadmeTapNames() {
  std::ifstream in(std::string(MERGEFORT_SOURCE_DIR) + "/README.md");
  std::set<std::string> names;
  bool inSection = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("## ", 0) == 0) inSection = line == "## Names a script can tap";
    if (!inSection || line.rfind("| ", 0) != 0) continue;
    // | scene | tap | shown |
    const auto first = line.find('|', 1), second = line.find('|', first + 1);
    const std::string cell = line.substr(first + 1, second - first - 1);
    int depth = 0;
    for (std::size_t i = 0; i < cell.size(); ++i) {
      if (cell[i] == '(') ++depth;
      if (cell[i] == ')') --depth;
      if (cell[i] != '`') continue;
      const auto close = cell.find('`', i + 1);
      if (depth == 0) names.insert(cell.substr(i + 1, close - i - 1));
      i = close;
    }
  }
  return names;
}

// Each run reaches the states a player meets and taps every name of that state; a name a tap
// cannot reach stops its script with exit code 2.
TEST(HeadlessDriver, EveryNameTheReadmeListsAsTappableIsTapped) {
  struct Run {
    std::map<std::string, int> saved;
    std::string args, script;
  };
  std::string board;
  for (int i = 0; i < 9; ++i) board += "tap Slot" + std::to_string(i) + "\n";
  const Run runs[] = {
      {{}, "", "wait 6\ntap LanguageButton\ntap LanguageCloseButton\ntap QuitButton\n"},
      // A merge that unlocks a level and levels up, a turret that clears the first wave.
      {{{"Slot_0", 0}, {"Slot_1", 0}, {"Slot_9", 9}, {"XP", 50}, {"Coins", 1000}},
       "",
       "wait 6\ntap PlayButton\nwait 5\n" + board +
           "tap SlotForUse\ntap Destroy\ntap BuyButton\n"
           "tap SettingsButton\ntap MusicSlider\ntap SFXSlider\n"
           // Each comfort switch on and off again: the run goes on as it always played.
           "tap ReducedMotionSlider\ntap ReducedMotionSlider\ntap TapToMoveSlider\n"
           "tap TapToMoveSlider\ntap LargeTextSlider\ntap LargeTextSlider\n"
           "tap ColourCuesSlider\ntap ColourCuesSlider\ntap SettingsCloseButton\n"
           "tap WheelButton\ntap SpinButton\ntap WheelCloseButton\n"
           "drag Slot0 Slot1\ntap NewUnlockedCloseButton\ntap LevelUpCloseButton\n"
           "tap ShieldUpgradeButton\nwait 30\ntap DoubleRewardButton\ntap NewWaveCloseButton\n"
           "quit\n"},
      // No turret and a keep of 1000: the plane's offer, then the keep falls.
      {{{"ShieldHealth", 1000}},
       "--scene Game",
       "wait 32\ntap DropPlane\ntap ClaimButton\nwait 50\ntap RestartButton\n"},
      {{{"ShieldHealth", 100}}, "--scene Game", "wait 60\ntap QuitButton\n"},
      // The pause dialog, then the way to the menu.
      {{},
       "--scene Game",
       "wait 1\ntap PauseButton\ntap PauseMusicSlider\ntap PauseSFXSlider\ntap ResumeButton\n"
       "tap PauseButton\ntap MenuButton\nwait 1\ntap QuitButton\n"},
  };
  std::set<std::string> tapped;
  for (const Run& run : runs) {
    test::TempDir data;
    if (!run.saved.empty()) SaveGame(data.path(), run.saved);
    RunResult r = RunGame("--data-dir " + data.path().string() + " " + run.args, run.script);
    EXPECT_EQ(r.exitCode, 0) << run.script
                             << r.out.substr(r.out.size() -
                                             std::min<std::size_t>(r.out.size(), 400));
    std::istringstream lines(run.script);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("tap ", 0) == 0) tapped.insert(line.substr(4));
      if (line.rfind("drag ", 0) == 0) tapped.insert(line.substr(5, line.find(' ', 5) - 5));
    }
  }
  const std::set<std::string> listed = ReadmeTapNames();
  ASSERT_GT(listed.size(), 20u) << "the README's table was not found";
  for (const std::string& name : listed)
    EXPECT_TRUE(tapped.count(name)) << name << " is listed, never tapped here";
}

TEST(HeadlessDriver, AnUnusableDataFolderIsOneClearMessageAndExitOne) {
  test::TempDir scratch;
  std::filesystem::path file = scratch.path() / "plain-file";
  std::ofstream(file) << "x";
  RunResult r = RunGame("--data-dir " + (file / "sub").string(), "quit\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find((file / "sub").string()), std::string::npos) << r.out;
}

}  // namespace
}  // namespace mf
