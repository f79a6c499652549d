/*
 * Turns failed name lookups into a list of distinct problems. Find, FindChild and the header's
 * Require end in NoteMissing, which words the sentence, and Note, which logs and keeps it. Check
 * provokes those lookups by building throwaway scenes, and sweeps the sprite names after each
 * build, so that a new name is put down to the step just run.
 */
#include "platform/wiring.hpp"

#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "platform/template.hpp"

namespace mf {

Wiring::Wiring(Engine& engine) : engine_(&engine), resources_(&engine.resources) {}

GameObject* Wiring::Find(const Scene& scene, std::string_view referrer, std::string_view name) {
  GameObject* found = scene.Find(name);
  if (!found) NoteMissing(referrer, name, "is not an active object of the scene");
  return found;
}

GameObject* Wiring::FindChild(const GameObject& parent, std::string_view referrer,
                              std::string_view name) {
  GameObject* found = parent.transform().Find(name);
  if (!found) NoteMissing(referrer, name, "is not a child of '" + parent.name + "'");
  return found;
}

void Wiring::NoteMissing(std::string_view referrer, std::string_view name, std::string_view why) {
  Note(std::string(referrer) + " refers to '" + std::string(name) + "', which " + std::string(why));
}

void Wiring::Note(std::string problem) {
  // The whole sentence is the key: one missing name wanted by two referrers makes two problems.
  if (noted_.contains(problem)) return;
  noted_.insert(problem);
  engine_->log.Error(problem);
  problems_.push_back(std::move(problem));
}

void Wiring::CheckNewSprites(const std::string& builder, const ArtExists& artExists) {
  // Without a test nothing is marked as checked, so a later Check that brings one still looks at
  // every name.
  if (!artExists) return;
  for (std::string& name : engine_->sprites.names()) {
    if (checkedSprites_.contains(name)) continue;
    if (!artExists(name)) NoteMissing(builder, name, "is a sprite with no art");
    // Marked even when the art is missing, so later builders using the same sprite are not named
    // for it.
    checkedSprites_.insert(std::move(name));
  }
}

std::vector<std::string> Wiring::Check(const ArtExists& artExists) {
  CheckNewSprites("registration", artExists);
  // A fresh scene for each: a builder's own lookups (Scene::Find) see only what it built.
  for (const SceneManager::BuildEntry& entry : engine_->scenes().buildList()) {
    Scene dry(*engine_, entry.name, /*prototypes=*/true);
    if (const SceneManager::Builder* build = engine_->scenes().Find(entry.name)) (*build)(dry);
    CheckNewSprites("scene " + entry.name, artExists);
  }
  for (const Template* t : resources_->All<Template>()) {
    Scene dry(*engine_, "WiringCheck", /*prototypes=*/true);
    t->Fill(dry.CreateObject(t->name));
    CheckNewSprites("template " + t->name, artExists);
  }
  return problems_;
}

}  // namespace mf
