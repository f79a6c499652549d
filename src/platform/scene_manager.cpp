/*
 * Keeps a list of scene builders by name and swaps the one active scene. A load asked for during a
 * frame, or a background load that is activated, only leaves its name in pending_; EndFrame then
 * hands that name to Switch, which tears down the old scene and builds the new one.
 */
#include "platform/scene_manager.hpp"

#include <algorithm>
#include <filesystem>

#include "platform/engine.hpp"
#include "platform/scene.hpp"

namespace mf {

SceneManager::SceneManager(Engine& engine) : engine_(&engine) {}
SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string path, Builder builder) {
  std::string name = std::filesystem::path(path).stem().string();
  // Both lists grow together, as Find uses one index for both; with a repeated name the first
  // entry wins.
  buildList_.push_back({std::move(name), std::move(path)});
  builders_.push_back(std::move(builder));
}

const SceneManager::Builder* SceneManager::Find(std::string_view name) const {
  for (std::size_t i = 0; i < buildList_.size(); ++i) {
    if (buildList_[i].name == name) return &builders_[i];
  }
  return nullptr;
}

bool SceneManager::Contains(std::string_view name) const {
  return Find(name) != nullptr;
}

std::string SceneManager::activeName() const {
  return active_ ? active_->name() : std::string();
}

namespace {
std::string NotInBuild(std::string_view name) {
  return "Scene '" + std::string(name) +
         "' couldn't be loaded because it has not been added to the build list";
}
}  // namespace

std::string SceneManager::LoadScene(std::string_view name) {
  if (!Find(name)) return NotInBuild(name);
  if (engine_->inFrame()) {
    // A later request in the same frame replaces this one.
    pending_ = std::string(name);
  } else {
    Switch(std::string(name));
  }
  return {};
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(std::string_view name,
                                                             std::string* error) {
  if (!Find(name)) {
    if (error) *error = NotInBuild(name);
    return nullptr;
  }
  auto load = std::make_shared<AsyncSceneLoad>();
  load->sceneName = std::string(name);
  loads_.push_back(load);
  return load;
}

void SceneManager::EndFrame() {
  for (auto& load : loads_) {
    if (!load->ready()) {
      load->progress = 0.9f;  // our builders are quick: ready after one frame
    } else if (load->allowSceneActivation && pending_.empty()) {
      // One load claims pending_; the others are dropped by Switch with isDone still false.
      pending_ = load->sceneName;
      load->progress = 1;
      load->isDone = true;
    }
  }
  std::erase_if(loads_, [](const auto& l) { return l->isDone; });
  if (!pending_.empty()) {
    std::string name = std::move(pending_);
    // Emptied before the switch, so a name set while the new scene is built waits for the next
    // EndFrame.
    pending_.clear();
    Switch(name);
  }
}

void SceneManager::Switch(const std::string& name) {
  const Builder* builder = Find(name);
  if (!builder) return;
  // OnDestroy callbacks run here, with active() already null; the resets below override whatever
  // they change.
  active_.reset();
  engine_->time.timeScale = 1;
  engine_->input.Reset();
  loads_.clear();  // background loads begun by the old scene go with it
  active_ = std::make_unique<Scene>(*engine_, name);
  active_->BeginBuild();
  (*builder)(*active_);
  active_->EndBuild();
  if (onSceneLoaded) onSceneLoaded(*active_);
}

void SceneManager::UnloadActive() {
  active_.reset();
}

}  // namespace mf
