#pragma once
// GameLauncher: starts the game scene from the menu, at once or behind a loading panel whose
// bar and percentage stay up for at least `loadingDuration`; also restarts the current scene
// and quits. Every reference is optional: a missing button, panel, bar or text is skipped.
#include <string>

#include "platform/button.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"
#include "platform/slider.hpp"
#include "platform/text.hpp"

namespace mf {

class GameLauncher : public Component {
 public:
  Ref<Button> playButton;     ///< its press runs StartGame
  Ref<Button> restartButton;  ///< its press runs RestartGame
  Ref<Button> quitButton;     ///< its press runs QuitGame
  /// Shown when a load behind the loading screen begins; this component never hides it.
  Ref<GameObject> loadingPanel;
  Ref<Slider> loadingBar;  ///< progress 0..1
  Ref<Text> loadingText;   ///< progress as "Loading... 42%"
  /// Seconds of game time of the first, time-driven phase (the bar reaches 90 % at its end).
  float loadingDuration = 2;
  /// StartGame loads behind the loading panel when true, at once when false.
  bool showLoadingScreen = true;
  std::string menuSceneName = "Menu";        ///< kept for the scene's wiring; nothing reads it
  std::string gameSceneName = "Game";        ///< the scene StartGame loads
  std::string loadingSceneName = "Loading";  ///< kept for the scene's wiring; nothing reads it

  /// Before the first frame: SetupButtons().
  void Start() override;
  /// Wires each button that is set to its operation.
  void SetupButtons();

  /// Loads `gameSceneName` behind the loading panel (showLoadingScreen) or at once.
  void StartGame();
  /// Loads `gameSceneName` at once; on an error logs it and the current scene stays.
  void LoadGameDirectly();
  /// Loads `sceneName` at once, with the same error line as LoadGameDirectly.
  void LoadScene(std::string sceneName);
  /// Loads `sceneName` behind the loading panel; the text names the scene.
  void LoadSceneWithLoading(std::string sceneName);
  /// Loads the active scene again at once.
  void RestartGame();
  /// Asks the application to quit.
  void QuitGame();
  /// True when the build list holds a scene named exactly `sceneName` (case-sensitive).
  bool IsSceneExists(std::string sceneName) const;

  /// The loading routine for `gameSceneName`, its text "Loading... {0:F0}%".
  Routine LoadGameWithLoading();

 private:
  /// Loads `sceneName` in the background with activation held back: first `loadingDuration`
  /// of game time filling the bar to 90 %, then the load's own progress for the last 10 %,
  /// switching as soon as the load is ready. A load that cannot begin logs its error and
  /// leaves the panel hidden, so the player stays on a working screen instead of a stuck bar.
  Routine LoadWithLoading(std::string sceneName, bool nameInText);
  void ShowProgress(float p, const std::string& sceneName, bool nameInText);
  void LogLoadError(const std::string& sceneName, const std::string& error);
};

}  // namespace mf
