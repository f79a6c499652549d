// The mergefort binary as outside tools use it: scripts in, JSON dump lines out, exit codes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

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
