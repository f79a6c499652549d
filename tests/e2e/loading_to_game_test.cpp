// From the opening screen to the battle, as a player goes: the loading scene, the menu's play
// control behind the loading bar, and a board restored from the saved game.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_fixture.hpp"

namespace mf {
namespace {

std::vector<nlohmann::json> DumpLines(const std::string& out) {
  std::vector<nlohmann::json> dumps;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.front() == '{') dumps.push_back(nlohmann::json::parse(line));
  }
  return dumps;
}

TEST(LoadingToGame, TheScriptGoesFromTheLoadingScreenToARestoredBoard) {
  test::TempDir data;
  {
    // A saved game: two level-2 turrets side by side, everything else empty.
    auto opened = Prefs::Open(data.path());
    ASSERT_TRUE(opened.prefs) << opened.error;
    for (int i = 0; i < 10; ++i) opened.prefs->SetInt("Slot_" + std::to_string(i), -1);
    opened.prefs->SetInt("Slot_3", 2);
    opened.prefs->SetInt("Slot_4", 2);
    ASSERT_TRUE(opened.prefs->Save());
  }
  std::filesystem::path script = data.path() / "script.txt";
  std::ofstream(script) << "dump\n"
                           "wait 5.2\n"
                           "dump\n"
                           "tap PlayButton\n"
                           "frames 1\n"
                           "dump\n"
                           "wait 2.5\n"
                           "dump\n"
                           "drag Slot3 Slot4\n"
                           "frames 2\n"
                           "dump\n"
                           "quit\n";
  const std::string cmd = std::string(MERGEFORT_BINARY) + " --headless --seed 3 --data-dir " +
                          data.path().string() + " --script " + script.string() + " 2>/dev/null";
  std::string out;
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), pipe)) out += buf.data();
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;

  const std::vector<nlohmann::json> d = DumpLines(out);
  ASSERT_EQ(d.size(), 5u) << out;
  EXPECT_EQ(d[0]["scene"], "Loading");  // the first scene of the build
  EXPECT_EQ(d[0]["texts"]["TitleText"], "MERGEFORT");
  EXPECT_EQ(d[1]["scene"], "Menu");
  EXPECT_TRUE(d[1]["controls"].contains("PlayButton"));
  EXPECT_EQ(d[2]["scene"], "Menu");  // behind the loading panel for two seconds
  EXPECT_EQ(d[2]["dialogs"]["LoadingPanel"], true);
  EXPECT_EQ(d[3]["scene"], "Game");
  EXPECT_EQ(d[3]["store"]["Slot_3"], 2);
  // The two restored turrets merge: the board really holds them.
  EXPECT_EQ(d[4]["store"]["Slot_3"], -1);
  EXPECT_EQ(d[4]["store"]["Slot_4"], 3);
  bool merged = false;
  for (const auto& line : d[4]["log"]) merged = merged || line[1] == "merged";
  EXPECT_TRUE(merged) << d[4]["log"];
}

}  // namespace
}  // namespace mf
