#pragma once
// SceneManager: the registry of named scene builders, the build list, and scene loading.
//
// A load at once replaces the active scene at the end of the current frame (at once when no
// frame is running). A background load becomes ready (progress 0.9) one frame after it is
// asked for and waits for its activation; once `allowSceneActivation` is set the switch
// happens at the end of that frame. Every scene load sets the time scale back to 1.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mf {

class Engine;
class Scene;

/// A background load, shared between the caller and the scene manager.
struct AsyncSceneLoad {
  std::string sceneName;
  /// 0 while loading, 0.9 when ready and waiting for activation, 1 when done.
  float progress = 0;
  bool allowSceneActivation = false;
  bool isDone = false;
  bool ready() const { return progress >= 0.9f; }
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  struct BuildEntry {
    std::string name;  ///< the file name of the path without its extension
    std::string path;  ///< e.g. "Assets/Scenes/Game.scene"
  };

  explicit SceneManager(Engine& engine);
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;
  ~SceneManager();

  /// Adds a scene to the build list (in order) with its builder; the name is taken from the path.
  void Register(std::string path, Builder builder);
  const std::vector<BuildEntry>& buildList() const { return buildList_; }
  bool Contains(std::string_view name) const;

  /// Replaces the active scene with `name`. Returns "" or the error's message (the scene is not
  /// in the build list); on an error nothing changes.
  std::string LoadScene(std::string_view name);
  /// Begins a background load with activation held back; nullptr (and `error`) when the scene
  /// is not in the build list.
  std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::string_view name,
                                                 std::string* error = nullptr);

  Scene* active() const { return active_.get(); }
  /// Called after every switch, once the new scene is built (its creation callbacks have run,
  /// its start steps have not): tools that ride along with any scene (the playing bot) attach
  /// themselves here. Empty by default.
  std::function<void(Scene&)> onSceneLoaded;
  /// The active scene's name, or "" before the first load.
  std::string activeName() const;

  /// The builder of the scene `name` in the build list, or nullptr (the wiring check builds
  /// each scene once with it).
  const Builder* Find(std::string_view name) const;

  /// End of a frame: advances background loads and performs a pending switch. Engine only.
  void EndFrame();
  /// Unloads the active scene (quit). Engine only.
  void UnloadActive();

 private:
  void Switch(const std::string& name);
  Engine* engine_;
  std::vector<BuildEntry> buildList_;
  std::vector<Builder> builders_;
  std::unique_ptr<Scene> active_;
  std::string pending_;
  std::vector<std::shared_ptr<AsyncSceneLoad>> loads_;
};

}  // namespace mf
