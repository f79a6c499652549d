// The opening loading scene and the main menu: the way to the game, hover effects, quitting.
#include <gtest/gtest.h>

#include "platform/camera.hpp"
#include "shell/game_launcher.hpp"
#include "shell/menu_ui.hpp"
#include "support/game_fixture.hpp"

namespace mf {
namespace {

// Walks the opening scene and the menu as a player would and checks the active scene, the controls
// and the camera. Each test builds its own game with `At`; clearing MenuUI's gameLauncher tests
// the menu's own way to play and quit. The `MenuHover` tests move the pointer without pressing, or
// call Shake directly, and compare the camera with its resting place.
test::GameFixture::Options At(std::string scene) {
  test::GameFixture::Options o;
  o.scene = std::move(scene);
  return o;
}

TEST(LoadingScene, ShowsTheTitleAndGoesToTheMenuAfterFiveSeconds) {
  test::GameFixture game(At("Loading"));
  ASSERT_NE(game.Get<Text>("TitleText"), nullptr);
  EXPECT_EQ(game.Get<Text>("TitleText")->text, "MERGEFORT");
  ASSERT_NE(game.scene().mainCamera(), nullptr);
  // 294 frames, then 12 more: the switch has to fall between 4.9 and 5.1 s.
  game.RunFor(4.9);
  EXPECT_EQ(game.engine.scenes().activeName(), "Loading");
  game.RunFor(0.2);
  EXPECT_EQ(game.engine.scenes().activeName(), "Menu");
  EXPECT_NE(game.Find("PlayButton"), nullptr);
}

TEST(MenuScene, PlayWithoutALauncherLoadsTheGameAtOnce) {
  test::GameFixture game(At("Menu"));
  game.Step();
  auto* menu = game.Get<MenuUI>("MenuUI");
  // Shows that the launcher was set and would have used the panel, so the immediate load below
  // comes from its absence.
  ASSERT_TRUE(menu->gameLauncher);
  ASSERT_TRUE(menu->gameLauncher->showLoadingScreen);
  menu->gameLauncher = nullptr;
  game.Tap("PlayButton");
  EXPECT_EQ(game.engine.scenes().activeName(), "Game");
}

TEST(MenuScene, QuitAsksTheApplicationToQuitWithOrWithoutALauncher) {
  for (bool withLauncher : {true, false}) {
    test::GameFixture game(At("Menu"));
    game.Step();
    if (!withLauncher) game.Get<MenuUI>("MenuUI")->gameLauncher = nullptr;
    game.Tap("QuitButton");
    EXPECT_TRUE(game.engine.quitRequested()) << withLauncher;
    // Quitting is only a request; the scene stays.
    EXPECT_EQ(game.engine.scenes().activeName(), "Menu");
  }
}

TEST(MenuScene, WhereTheProgramCannotEndThereIsNoQuit) {
  test::GameFixture game(At("Menu"));
  // Set after the scene is built but before its first frame, so the menu must not settle this
  // while being built.
  game.engine.canQuit = false;
  game.Step();
  EXPECT_EQ(game.Find("QuitButton"), nullptr);
  EXPECT_NE(game.Find("PlayButton"), nullptr);
}

class MenuHover : public ::testing::Test {
 protected:
  MenuHover() : game(At("Menu")) { game.Step(); }
  Vector3 CameraAt() { return game.Find("Main Camera")->transform().position(); }
  // Takes canvas points, and steps one frame so that the hover takes effect.
  void PointAt(Vector2 canvas) {
    game.engine.input.FeedPointerMove(canvas);
    game.Step();
  }
  test::GameFixture game;
};

TEST_F(MenuHover, EnteringGrowsTheControlAndShakesTheCameraThenAllComesBack) {
  const Vector3 rest = CameraAt();
  ASSERT_EQ(rest, Vector3(0, 0, -10));
  GameObject* play = game.Find("PlayButton");
  PointAt(game.TapPoint("PlayButton"));
  EXPECT_EQ(play->transform().localScale, Vector3(1.1f, 1.1f, 1));
  game.Step(2);
  EXPECT_NE(CameraAt(), rest);
  // The offset in the plane stays within the shake's strength of 0.05, plus rounding.
  EXPECT_LE((CameraAt() - rest).xy().magnitude(), 0.05f + 1e-4f);

  game.RunFor(0.2);  // the 0.15 s shake is over
  EXPECT_EQ(CameraAt(), rest);
  PointAt({20, 20});  // off every control
  EXPECT_EQ(play->transform().localScale, Vector3(1, 1, 1));
  // Leaving a control starts no shake of its own.
  EXPECT_EQ(CameraAt(), rest);
}

TEST_F(MenuHover, OverlappingShakesComeToRestWhereTheFirstBegan) {
  auto* menu = game.Get<MenuUI>("MenuUI");
  menu->Shake(0.15f, 0.05f, 30);
  // 0.05 s into a shake of 0.15 s, so the camera is off its rest when the second begins. If that
  // one took its own start as the rest, the camera would end up displaced.
  game.Step(3);
  ASSERT_NE(CameraAt(), Vector3(0, 0, -10));
  menu->Shake(0.5f, 0.05f, 30);  // begins off the rest and ends last
  game.RunFor(0.2);
  EXPECT_NE(CameraAt(), Vector3(0, 0, -10));  // the first ended, the second still shakes
  game.RunFor(0.5);
  EXPECT_EQ(CameraAt(), Vector3(0, 0, -10));
}

TEST_F(MenuHover, AShakeOfNoDurationMovesNothing) {
  auto* menu = game.Get<MenuUI>("MenuUI");
  Transform& cam = game.Find("Main Camera")->transform();
  // Away from the usual rest, so that a reset to it would be noticed.
  cam.SetPosition({0.3f, -0.2f, -10});
  menu->Shake(0, 0.05f, 30);
  menu->Shake(-1, 0.05f, 30);
  game.Step(2);
  EXPECT_EQ(cam.position(), Vector3(0.3f, -0.2f, -10));
}

}  // namespace
}  // namespace mf
