#pragma once
// Template: a named recipe that fills a fresh object tree (components, values, children).
//
// Scene::Instantiate and the object pool build copies from it. Each template also keeps one
// prototype built by the same recipe: inactive, in the engine's prototype scene, never run,
// so code can read a template's sprite or turret values (prototype()).
#include <functional>
#include <string>

#include "platform/asset.hpp"

namespace mf {

class GameObject;
class Scene;
class Engine;

class Template : public Asset {
 public:
  /// Fills `root` (already named, empty, in its scene): add components, set values, create
  /// children with root.scene().CreateObject(name, &root) or root.scene().Instantiate.
  using Recipe = std::function<void(GameObject& root)>;

  Template(Engine& engine, std::string name, Recipe recipe);

  /// Runs the recipe on an empty object.
  void Fill(GameObject& root) const { recipe_(root); }
  /// The prototype (built on first use). Valid as long as the engine.
  const GameObject& prototype() const;
  GameObject& prototype();

 private:
  Engine* engine_;
  Recipe recipe_;
  mutable GameObject* prototype_ = nullptr;
};

}  // namespace mf
