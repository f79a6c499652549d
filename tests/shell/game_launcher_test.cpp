// The game launcher and the quick launcher: loads at once and behind the loading panel,
// the errors they report, and the build-list queries.
#include "shell/game_launcher.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ui_kit.hpp"
#include "shell/quick_game_launcher.hpp"
#include "support/game_fixture.hpp"
#include "support/scene_fixture.hpp"

namespace mf {
namespace {

// Drives both launchers in a headless engine and judges them by the scene that ends up active, the
// loading panel's text and bar, and the log. Most tests build a GameFixture on the scene `At`
// names, reach the launcher by object name, start a load by tap or direct call, then step frames.
// The button wiring test builds its own scene, so that a load of "Game" fails. `QuickLauncherTest`
// adds its component by hand and compares whole log lines, so its tests clear the log first.
test::GameFixture::Options At(std::string scene) {
  test::GameFixture::Options o;
  o.scene = std::move(scene);
  return o;
}

// For "Loading... 42%" the '%' is at 13 and the space before it at 10, so two characters from 11
// are taken. std::stoi throws if no digits stand there, which fails the test.
int PercentOf(const std::string& text) {
  // "Loading... 42%" or "Loading Game... 42%": the number before the final '%'.
  std::size_t end = text.rfind('%');
  std::size_t start = text.rfind(' ', end);
  return std::stoi(text.substr(start + 1, end - start - 1));
}

TEST(GameLauncher, PlayBehindTheLoadingScreenCountsToNinetyOverTwoSecondsThenSwitches) {
  test::GameFixture game(At("Menu"));
  game.Step();
  ASSERT_EQ(game.Find("LoadingPanel"), nullptr);  // hidden until a load begins
  game.Tap("PlayButton");
  ASSERT_NE(game.Find("LoadingPanel"), nullptr);

  std::vector<int> shown;
  std::vector<float> bar;
  int frames = 0;
  // The text and bar are read before each step, while the menu is known to be active. The cap of
  // 300 frames, five seconds, turns a load that never switches into a failed assertion instead of
  // an endless loop.
  while (game.engine.scenes().activeName() == "Menu" && frames < 300) {
    shown.push_back(PercentOf(game.Get<Text>("LoadingText")->text));
    bar.push_back(game.Get<Slider>("LoadingBar")->value());
    game.Step();
    ++frames;
  }
  ASSERT_EQ(game.engine.scenes().activeName(), "Game");
  // The count gains 90 / 120 = 0.75 points a frame, so up to 2 leaves room for the frames the tap
  // itself ran.
  EXPECT_LE(shown.front(), 2);
  EXPECT_EQ(shown.back(), 90);
  // Equal neighbours pass: at less than a point a frame, whole percentages repeat.
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_NEAR(bar.back(), 0.9f, 1e-4f);
  // About 45 % halfway through the two seconds of game time.
  EXPECT_NEAR(shown[60], 45, 2);
  // 2 s at 60 frames a second, and the switch within a few frames after.
  EXPECT_GE(frames, 118);
  EXPECT_LE(frames, 124);
}

TEST(GameLauncher, PlayWithoutTheLoadingScreenSwitchesAtOnce) {
  test::GameFixture game(At("Menu"));
  game.Step();
  game.Get<GameLauncher>("GameLauncher")->showLoadingScreen = false;
  // Release looks the button up again, so the press alone must not have left the menu. The one
  // frame it steps is all the load gets.
  game.Press("PlayButton");
  game.Release("PlayButton");
  EXPECT_EQ(game.engine.scenes().activeName(), "Game");
}

TEST(GameLauncher, AZeroDurationShowsNinetyPercentFromTheFirstFrame) {
  test::GameFixture game(At("Menu"));
  game.Step();
  auto* launcher = game.Get<GameLauncher>("GameLauncher");
  // With no duration, elapsed time over duration has no usable value. No frame runs between
  // StartGame and the two checks, so the call itself must fill in the bar and the text.
  launcher->loadingDuration = 0;
  launcher->StartGame();
  EXPECT_FLOAT_EQ(game.Get<Slider>("LoadingBar")->value(), 0.9f);
  EXPECT_EQ(game.Get<Text>("LoadingText")->text, "Loading... 90%");
  game.Step(3);
  EXPECT_EQ(game.engine.scenes().activeName(), "Game");
}

TEST(GameLauncher, LoadSceneWithLoadingNamesTheSceneInTheText) {
  test::GameFixture game(At("Menu"));
  game.Step();
  game.Get<GameLauncher>("GameLauncher")->LoadSceneWithLoading("Loading");
  game.RunFor(1);
  const std::string text = game.Get<Text>("LoadingText")->text;
  // rfind with position 0 is a test for a prefix. The first "Loading" is the fixed word, the
  // second the scene's name.
  EXPECT_EQ(text.rfind("Loading Loading... ", 0), 0u) << text;
  EXPECT_NEAR(PercentOf(text), 45, 2);
  // Together 2.1 s, a few frames past the two-second count.
  game.RunFor(1.1);
  EXPECT_EQ(game.engine.scenes().activeName(), "Loading");
}

TEST(GameLauncher, ABackgroundLoadThatCannotBeginLogsAndLeavesThePanelHidden) {
  test::GameFixture game(At("Menu"));
  game.Step();
  game.Get<GameLauncher>("GameLauncher")->LoadSceneWithLoading("Nowhere");
  // Longer than a whole count, so a switch that was merely late would show up here.
  game.RunFor(3);
  EXPECT_EQ(game.engine.scenes().activeName(), "Menu");
  EXPECT_EQ(game.Find("LoadingPanel"), nullptr);
  EXPECT_TRUE(game.log().Contains(
      Log::Level::Error,
      "Không thể load scene 'Nowhere': Scene 'Nowhere' couldn't be loaded because it has not "
      "been added to the build list"));
  // The menu still works.
  game.Tap("PlayButton");
  // Find returns active objects only, so this shows the panel opening: the failed load must not
  // block the next one.
  EXPECT_NE(game.Find("LoadingPanel"), nullptr);
}

TEST(GameLauncher, ButtonsAreWiredWhenSetAndSkippedWhenMissing) {
  // A scene of its own, so "Game" is missing from the build list and the play press fails.
  Ref<Button> play, restart, quit;
  int builds = 0;
  // The builder runs again at each load of the scene. It captures the three Refs by reference, so
  // after a restart they point at the new buttons.
  test::SceneFixture f([&](Scene& s) {
    ++builds;
    play = &content::MakeButton(s, nullptr, "Play", {100, 100}, {100, 50}, "");
    restart = &content::MakeButton(s, nullptr, "Restart", {300, 100}, {100, 50}, "");
    quit = &content::MakeButton(s, nullptr, "Quit", {500, 100}, {100, 50}, "");
    auto& launcher = s.CreateObject("GameLauncher").AddComponent<GameLauncher>();
    launcher.playButton = play;
    launcher.restartButton = restart;
    launcher.quitButton = quit;
    launcher.showLoadingScreen = false;
    s.CreateObject("Bare").AddComponent<GameLauncher>();  // no buttons: nothing to wire
  });
  f.Step();
  // Kept to show by identity that the failed load did not rebuild the scene, which the name alone
  // would not tell.
  Scene* first = &f.scene();
  play->Press();
  f.Step();
  EXPECT_TRUE(f.engine.log.Contains(
      Log::Level::Error,
      "Không thể load scene 'Game': Scene 'Game' couldn't be loaded because it has not been "
      "added to the build list"));
  EXPECT_EQ(&f.scene(), first);

  quit->Press();
  EXPECT_TRUE(f.engine.quitRequested());

  // Restart comes last because it replaces the scene. The second build is the proof, since the
  // active name is "Test" before and after.
  restart->Press();
  f.Step();
  EXPECT_EQ(f.engine.scenes().activeName(), "Test");
  EXPECT_EQ(builds, 2);
}

// Case, a trailing space, an extension and the empty name each make a miss. Both launchers must
// agree on every name, and no frame is stepped first.
TEST(SceneQueries, NamesAreMatchedExactly) {
  test::GameFixture game(At("Menu"));
  auto* launcher = game.Get<GameLauncher>("GameLauncher");
  auto& quick = game.scene().CreateObject("Quick").AddComponent<QuickGameLauncher>();
  struct Case {
    const char* name;
    bool exists;
  };
  for (const Case& c :
       {Case{"Menu", true}, Case{"menu", false}, Case{"Game", true}, Case{"Loading", true},
        Case{"GAME", false}, Case{"Game ", false}, Case{"", false}, Case{"Game.scene", false}}) {
    EXPECT_EQ(launcher->IsSceneExists(c.name), c.exists) << c.name;
    EXPECT_EQ(quick.IsSceneInBuild(c.name), c.exists) << c.name;
  }
}

class QuickLauncherTest : public ::testing::Test {
 protected:
  QuickLauncherTest() : game(At("Loading")) {}
  // Adds a new object to the scene active now. A component goes with its scene, so tests call this
  // again after a load instead of keeping the old reference.
  QuickGameLauncher& Quick() {
    return game.scene().CreateObject("Quick").AddComponent<QuickGameLauncher>();
  }
  // Keeps the text and drops the level; tests that care about the level ask the log itself.
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (const auto& l : game.log().lines()) out.push_back(l.text);
    return out;
  }
  test::GameFixture game;
};

TEST_F(QuickLauncherTest, ShowAllScenesInBuildListsEveryScene) {
  game.log().Clear();
  Quick().ShowAllScenesInBuild();
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "=== DANH SÁCH SCENES TRONG BUILD ===",
                         "Scene 0: Loading (Path: Assets/Scenes/Loading.scene)",
                         "Scene 1: Menu (Path: Assets/Scenes/Menu.scene)",
                         "Scene 2: Game (Path: Assets/Scenes/Game.scene)",
                     }));
  // Written whatever showDebugLogs says.
  game.log().Clear();
  QuickGameLauncher& quiet = Quick();
  quiet.showDebugLogs = false;
  quiet.ShowAllScenesInBuild();
  // The heading and one line for each of the three scenes.
  EXPECT_EQ(Lines().size(), 4u);
}

TEST_F(QuickLauncherTest, LoadMenuLogsThenLoads) {
  game.log().Clear();
  Quick().LoadMenu();
  EXPECT_EQ(Lines(), std::vector<std::string>{"QuickGameLauncher: Đang khởi chạy scene 'Menu'"});
  // No step in between: the load is complete when LoadMenu returns.
  EXPECT_EQ(game.engine.scenes().activeName(), "Menu");
}

TEST_F(QuickLauncherTest, LaunchGameGoesToTheGameOrTheLoadingScene) {
  // Each of the three launches starts in a scene other than the one it should reach: Loading to
  // Game, Game to Loading, Loading to Game.
  QuickGameLauncher& q = Quick();
  q.LaunchGame();
  EXPECT_TRUE(game.log().Contains("QuickGameLauncher: Đang khởi chạy game scene 'Game'"));
  EXPECT_EQ(game.engine.scenes().activeName(), "Game");

  QuickGameLauncher& viaLoading = Quick();
  viaLoading.useLoadingScene = true;
  viaLoading.LaunchGame();
  EXPECT_EQ(game.engine.scenes().activeName(), "Loading");

  QuickGameLauncher& emptyName = Quick();
  emptyName.useLoadingScene = true;
  // With an empty name the loading scene is passed over, even though the flag is set.
  emptyName.loadingSceneName = "";
  emptyName.LaunchGame();
  EXPECT_EQ(game.engine.scenes().activeName(), "Game");
}

TEST_F(QuickLauncherTest, ErrorsAreLoggedEvenWhenQuietAndTheSceneStays) {
  QuickGameLauncher& q = Quick();
  q.showDebugLogs = false;
  q.useLoadingScene = true;
  q.loadingSceneName = "Intro";
  game.log().Clear();
  q.LaunchGame();
  // The line names the game scene although it was the loading scene that failed.
  EXPECT_EQ(Lines(), std::vector<std::string>{
                         "QuickGameLauncher: Lỗi khi load scene 'Game': Scene 'Intro' couldn't be "
                         "loaded because it has not been added to the build list"});
  // The same component serves again, as the failed load left its scene in place. The error names
  // "Credits" and not "Intro", so a launch by name does not go through the loading scene.
  q.LaunchGame("Credits");
  EXPECT_TRUE(
      game.log().Contains(Log::Level::Error,
                          "QuickGameLauncher: Lỗi khi load scene 'Credits': Scene 'Credits' "
                          "couldn't be loaded because it has not been added to the build list"));
  EXPECT_EQ(game.engine.scenes().activeName(), "Loading");
}

TEST_F(QuickLauncherTest, RestartAndQuit) {
  game.scene().CreateObject("Marker");
  game.Step();
  Quick().RestartCurrentScene();
  EXPECT_TRUE(game.log().Contains("QuickGameLauncher: Đang restart scene 'Loading'"));
  EXPECT_EQ(game.Find("Marker"), nullptr);  // a fresh scene
  EXPECT_EQ(game.engine.scenes().activeName(), "Loading");

  // A new component, because the restart took the last one away with its scene.
  Quick().QuitGame();
  EXPECT_TRUE(game.log().Contains("QuickGameLauncher: Đang thoát game"));
  EXPECT_TRUE(game.engine.quitRequested());
}

}  // namespace
}  // namespace mf
