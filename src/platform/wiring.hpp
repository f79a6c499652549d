#pragma once
// Wiring: the names a game's content refers to (templates, data assets, sounds, sprites, scene
// objects), and a check that each of them is there before the game starts.
//
// Content looks a name up through Require or Find instead of Resources::Load or Scene::Find.
// A lookup that finds nothing is noted as a problem naming the referrer and the missing name,
// and logged as an error once, so a broken name is never silent, not even in a run that
// skipped the check. Check() makes every lookup happen at once: it builds every registered
// scene and fills every template into scenes that never run (no creation callbacks, start steps
// or frames, so nothing of the game's course is touched), and returns what was noted. A start
// that finds a problem stops with exit code 1 (src/app/main.cpp).
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources.hpp"

namespace mf {

class Engine;
class GameObject;
class Scene;

class Wiring {
 public:
  /// True when the art of the sprite named `spriteName` exists.
  using ArtExists = std::function<bool(std::string_view spriteName)>;

  explicit Wiring(Engine& engine);
  Wiring(const Wiring&) = delete;
  Wiring& operator=(const Wiring&) = delete;

  /// The asset `name` as a T, for `referrer` (the template, object or part that needs it);
  /// nullptr, with a problem noted, when nothing or something of another kind has that name.
  template <class T>
  T* Require(std::string_view referrer, std::string_view name) {
    Asset* asset = resources_->Load(name);
    T* found = dynamic_cast<T*>(asset);
    if (!found) NoteMissing(referrer, name, asset ? "is of another kind" : "is not registered");
    return found;
  }
  /// The active object named `name` in `scene` (Scene::Find), noting a problem when none is.
  GameObject* Find(const Scene& scene, std::string_view referrer, std::string_view name);
  /// The child named `name` of `parent`, noting a problem when it has none.
  GameObject* FindChild(const GameObject& parent, std::string_view referrer, std::string_view name);

  /// Builds every scene of the build list and fills every template once, into scenes that
  /// never run, and returns every problem noted so far, in the order noted. With `artExists`
  /// set, each sprite name used by then must have its art; the problem names the scene or
  /// template whose building first asked for it ("registration" when content registration did).
  std::vector<std::string> Check(const ArtExists& artExists = {});

  /// Every problem noted so far (each once), in the order noted.
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  void NoteMissing(std::string_view referrer, std::string_view name, std::string_view why);
  void Note(std::string problem);
  void CheckNewSprites(const std::string& builder, const ArtExists& artExists);

  Engine* engine_;
  const Resources* resources_;
  std::set<std::string, std::less<>> noted_;
  std::vector<std::string> problems_;
  std::set<std::string> checkedSprites_;  // by an earlier step of a check
};

}  // namespace mf
