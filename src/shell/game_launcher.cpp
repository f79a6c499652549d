/*
 * Runs the launch, restart and quit operations behind the buttons that Start wires up. A launch
 * goes either straight through LoadScene or into the LoadWithLoading coroutine, which drives the
 * bar in two phases and lets the new scene take over only at the end. Both paths report a failed
 * load through LogLoadError.
 */
#include "shell/game_launcher.hpp"

#include <algorithm>
#include <cmath>

#include "platform/catalogue.hpp"
#include "platform/engine.hpp"
#include "platform/scene_manager.hpp"

namespace mf {

namespace {
// "{0:F0}": the percentage with no decimals, halves rounded away from zero.
std::string Percent(float p) {
  // For example, 0.456 gives "46".
  return std::to_string(std::lround(static_cast<double>(p) * 100.0));
}
}  // namespace

void GameLauncher::Start() {
  SetupButtons();
}

void GameLauncher::SetupButtons() {
  // The actions hold the launcher by Ref: the buttons may outlive it.
  Ref<GameLauncher> self(this);
  // Listeners add up, and Start already calls this method: calling it again would make one press
  // run its operation twice.
  if (playButton)
    playButton->AddListener([self] {
      if (self) self->StartGame();
    });
  if (restartButton)
    restartButton->AddListener([self] {
      if (self) self->RestartGame();
    });
  if (quitButton)
    quitButton->AddListener([self] {
      if (self) self->QuitGame();
    });
}

void GameLauncher::StartGame() {
  if (showLoadingScreen) {
    StartRoutine(LoadGameWithLoading());
  } else {
    LoadGameDirectly();
  }
}

void GameLauncher::LoadGameDirectly() {
  LoadScene(gameSceneName);
}

void GameLauncher::LoadScene(std::string sceneName) {
  std::string error = engine().scenes().LoadScene(sceneName);
  // An empty string means the load succeeded.
  if (!error.empty()) LogLoadError(sceneName, error);
}

void GameLauncher::LoadSceneWithLoading(std::string sceneName) {
  StartRoutine(LoadWithLoading(std::move(sceneName), true));
}

void GameLauncher::RestartGame() {
  LoadScene(engine().scenes().activeName());
}

void GameLauncher::QuitGame() {
  engine().Quit();
}

bool GameLauncher::IsSceneExists(std::string sceneName) const {
  const auto& list = engine().scenes().buildList();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].name == sceneName) return true;
  }
  return false;
}

Routine GameLauncher::LoadGameWithLoading() {
  return LoadWithLoading(gameSceneName, false);
}

// The name is taken by value so that it stays alive in the coroutine while it is suspended, after
// the caller has returned.
Routine GameLauncher::LoadWithLoading(std::string sceneName, bool nameInText) {
  std::string error;
  std::shared_ptr<AsyncSceneLoad> load = engine().scenes().LoadSceneAsync(sceneName, &error);
  if (!load) {
    LogLoadError(sceneName, error);
    co_return;
  }
  if (loadingPanel) loadingPanel->SetActive(true);

  float timer = 0;
  // A loadingDuration of 0 or less skips this phase, which also keeps the division below from
  // meeting zero. With 2 s, the bar stands at 0.9 × 0.5 = 0.45 after 1 s.
  while (timer < loadingDuration) {
    timer += engine().time.deltaTime;
    ShowProgress(0.9f * std::clamp(timer / loadingDuration, 0.0f, 1.0f), sceneName, nameInText);
    co_await NextFrame();
  }
  for (;;) {
    // Readiness is first looked at here, so a load that finishes early still waits out the timed
    // phase.
    if (load->ready()) {
      load->allowSceneActivation = true;
      co_return;
    }
    // A load progress of 0.5 puts the bar at 0.95.
    ShowProgress(0.9f + 0.1f * std::clamp(load->progress, 0.0f, 1.0f), sceneName, nameInText);
    co_await NextFrame();
  }
}

void GameLauncher::ShowProgress(float p, const std::string& sceneName, bool nameInText) {
  if (loadingBar) loadingBar->SetValue(p);
  if (loadingText) {
    loadingText->text = nameInText ? Format(Tr("Loading {0}... {1}%"), sceneName, Percent(p))
                                   : Format(Tr("Loading... {0}%"), Percent(p));
  }
}

void GameLauncher::LogLoadError(const std::string& sceneName, const std::string& error) {
  engine().log.Error("Không thể load scene '" + sceneName + "': " + error);
}

}  // namespace mf
