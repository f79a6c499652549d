#pragma once
// SceneIndex: the bot's memory of a scene's layout, taken once when it arrives in the scene:
// every object by name (the first made wins), shown or hidden, and every dialog. Looking a
// name up is then a hash lookup instead of a walk over all objects, which keeps the bot cheap
// in long headless runs (it asks for a few names on every look). Objects made later (pooled units,
// board items) are not indexed; the bot finds those through the objects it knows (a slot's
// children).
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ref.hpp"

namespace mf {
class Scene;
class GameObject;
class Dialog;
}  // namespace mf

namespace mf::bot {

class SceneIndex {
 public:
  /// Forgets the last scene and indexes `scene` as it stands.
  void Build(const Scene& scene);
  /// The object named `name` if it is still present (shown or hidden), else nullptr.
  GameObject* Get(std::string_view name) const;
  /// The dialogs of the scene in creation order (still present ones).
  const std::vector<Ref<Dialog>>& dialogs() const { return dialogs_; }

 private:
  // Looked up by a string_view without making a string of it.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>{}(name);
    }
  };
  std::unordered_map<std::string, Ref<GameObject>, NameHash, std::equal_to<>> byName_;
  std::vector<Ref<Dialog>> dialogs_;
};

}  // namespace mf::bot
