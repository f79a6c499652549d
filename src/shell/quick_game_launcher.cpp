/*
 * Loads scenes through the engine's scene manager, whose load call answers with an empty string or
 * the reason it failed. The launch calls log that reason and return nothing, so a control wired to
 * them isn't told of a failure.
 */
#include "shell/quick_game_launcher.hpp"

#include "platform/engine.hpp"
#include "platform/scene_manager.hpp"

namespace mf {

namespace {
constexpr const char* kPrefix = "QuickGameLauncher: ";
}

void QuickGameLauncher::Info(const std::string& line) const {
  if (showDebugLogs) engine().log.Info(kPrefix + line);
}

void QuickGameLauncher::LaunchGame() {
  Info("Đang khởi chạy game scene '" + gameSceneName + "'");
  // Both the flag and a name are needed: with useLoadingScene set but loadingSceneName empty, the
  // game scene is loaded directly.
  const bool viaLoading = useLoadingScene && !loadingSceneName.empty();
  std::string error = engine().scenes().LoadScene(viaLoading ? loadingSceneName : gameSceneName);
  if (!error.empty()) {
    // kPrefix is a plain character pointer, and two pointers can't be added, so the literal
    // becomes a std::string first.
    engine().log.Error(kPrefix + std::string("Lỗi khi load scene '") + gameSceneName +
                       "': " + error);
  }
}

void QuickGameLauncher::LaunchGame(std::string sceneName) {
  Info("Đang khởi chạy scene '" + sceneName + "'");
  std::string error = engine().scenes().LoadScene(sceneName);
  if (!error.empty()) {
    engine().log.Error(kPrefix + std::string("Lỗi khi load scene '") + sceneName + "': " + error);
  }
}

void QuickGameLauncher::RestartCurrentScene() {
  std::string name = engine().scenes().activeName();
  Info("Đang restart scene '" + name + "'");
  engine().scenes().LoadScene(name);
}

void QuickGameLauncher::LoadMenu() {
  LaunchGame("Menu");
}

void QuickGameLauncher::QuitGame() {
  Info("Đang thoát game");
  engine().Quit();
}

bool QuickGameLauncher::IsSceneInBuild(std::string sceneName) const {
  for (const auto& entry : engine().scenes().buildList()) {
    if (entry.name == sceneName) return true;
  }
  return false;
}

void QuickGameLauncher::ShowAllScenesInBuild() const {
  Log& log = engine().log;
  log.Info("=== DANH SÁCH SCENES TRONG BUILD ===");
  const auto& list = engine().scenes().buildList();
  // The number logged is the scene's position in the build list, counted from 0.
  for (std::size_t i = 0; i < list.size(); ++i) {
    log.Info("Scene " + std::to_string(i) + ": " + list[i].name + " (Path: " + list[i].path + ")");
  }
}

}  // namespace mf
