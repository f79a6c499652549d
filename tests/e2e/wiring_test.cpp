// The game's own wiring: every name its content refers to is there, a missing one is named
// with its referrer, and the binary refuses to start on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "content/game_content.hpp"
#include "platform/engine.hpp"
#include "support/game_fixture.hpp"

namespace mf {
namespace {

const std::filesystem::path kArt = std::filesystem::path(MERGEFORT_SOURCE_DIR) / "assets";

bool HasArt(std::string_view name) {
  return std::filesystem::is_regular_file(kArt / (std::string(name) + ".svg"));
}

TEST(GameWiring, EveryNameTheContentUsesIsThere) {
  EXPECT_EQ(content::CheckWiring(HasArt), std::vector<std::string>{});
}

TEST(GameWiring, AMissingAssetIsNamedWithWhatNeedsIt) {
  struct Case {
    const char* removed;
    const char* problem;  // one of those reported
  };
  for (const Case& c : {
           // The filed fault: turrets that could never fire.
           Case{"Prefabs/Bullet", "Turret01 refers to 'Prefabs/Bullet', which is not registered"},
           // Looked up by the board's code itself when it starts.
           Case{"Prefabs/Item", "Slot refers to 'Prefabs/Item', which is not registered"},
           Case{"GameResources",
                "GameController refers to 'GameResources', which is not registered"},
           // Sounds of scene builders and of the battle.
           Case{"Sounds/Merge", "BoardEffects refers to 'Sounds/Merge', which is not registered"},
           Case{"Sounds/Hit1", "PlayerUnit refers to 'Sounds/Hit1', which is not registered"},
           // A king no battle of this save picks yet.
           Case{"Prefabs/KingMage",
                "WaveDirector refers to 'Prefabs/KingMage', which is not registered"},
       }) {
    SCOPED_TRACE(c.removed);
    Engine engine;
    engine.log.echo = false;
    content::RegisterGame(engine);
    engine.resources.Remove(c.removed);
    std::vector<std::string> problems = engine.wiring.Check(HasArt);
    EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end())
        << ::testing::PrintToString(problems);
  }
}

TEST(GameWiring, TheGameDoesNotStartWithArtMissingAndSaysWhy) {
  test::TempDir art, data;
  for (const auto& file : std::filesystem::directory_iterator(kArt)) {
    if (file.path().filename() != "orb.svg")
      std::filesystem::copy_file(file.path(), art.path() / file.path().filename());
  }
  const std::string cmd = "MERGEFORT_ASSETS_DIR=" + art.path().string() + " " + MERGEFORT_BINARY +
                          " --headless --scene Game --data-dir " + data.path().string() +
                          " --script /dev/null 2>&1";
  std::string out;
  FILE* pipe = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), pipe)) out += buf.data();
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << out;
  EXPECT_NE(out.find("mergefort: broken reference: template Prefabs/Orb refers to 'orb', which is "
                     "a sprite with no art"),
            std::string::npos)
      << out;
  // A game that cannot run leaves the data folder as it found it: no save, no backup, no lock.
  EXPECT_TRUE(std::filesystem::is_empty(data.path())) << out;
}

}  // namespace
}  // namespace mf
