#pragma once
// QuickGameLauncher: a plain launcher for controls wired in a scene: loads a scene at once,
// restarts the current one, quits, and lists the scenes of the build. Its information lines
// (in Vietnamese, all beginning "QuickGameLauncher: ") are gated by `showDebugLogs`; error lines
// and the build listing are always written.
#include <string>

#include "platform/component.hpp"

namespace mf {

class QuickGameLauncher : public Component {
 public:
  std::string gameSceneName = "Game";
  /// LaunchGame() loads `loadingSceneName` instead of the game scene (when that name is set).
  bool useLoadingScene = false;
  std::string loadingSceneName = "Loading";
  bool showDebugLogs = true;

  /// Loads the game scene (or the loading scene, see useLoadingScene) at once. The error line
  /// names `gameSceneName` even when it was the loading scene that failed.
  void LaunchGame();
  /// Loads `sceneName` at once.
  void LaunchGame(std::string sceneName);
  /// Loads the active scene again at once.
  void RestartCurrentScene();
  /// LaunchGame("Menu").
  void LoadMenu();
  void QuitGame();
  /// True when the build list holds a scene named exactly `sceneName` (case-sensitive).
  bool IsSceneInBuild(std::string sceneName) const;
  /// Logs "=== DANH SÁCH SCENES TRONG BUILD ===" and one "Scene i: name (Path: path)" per scene.
  void ShowAllScenesInBuild() const;

 private:
  void Info(const std::string& line) const;
};

}  // namespace mf
