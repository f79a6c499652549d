/*
 * Builds the prototype on the first request and hands back that same object afterwards.
 */
#include "platform/template.hpp"

#include "platform/engine.hpp"
#include "platform/scene.hpp"

namespace mf {

Template::Template(Engine& engine, std::string name, Recipe recipe)
    : Asset(std::move(name)), engine_(&engine), recipe_(std::move(recipe)) {}

GameObject& Template::prototype() {
  if (!prototype_) {
    GameObject& root = engine_->prototypes().CreateObject(name);
    // Switched off before the recipe runs, so whatever Fill adds joins an already inactive object.
    root.SetActive(false);
    Fill(root);
    prototype_ = &root;
  }
  return *prototype_;
}

const GameObject& Template::prototype() const {
  return const_cast<Template*>(this)->prototype();
}

}  // namespace mf
