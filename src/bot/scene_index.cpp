/*
 * Indexes a scene's objects and dialogs in one pass; Get then answers from that snapshot until the
 * next Build replaces it.
 */
#include "bot/scene_index.hpp"

#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/ui_control.hpp"

namespace mf::bot {

void SceneIndex::Build(const Scene& scene) {
  byName_.clear();
  dialogs_.clear();
  for (const auto& object : scene.objects()) {
    // try_emplace keeps an existing entry, so a later namesake changes nothing.
    byName_.try_emplace(object->name, Ref<GameObject>(object.get()));
    if (Dialog* d = object->GetComponent<Dialog>()) dialogs_.emplace_back(d);
  }
}

GameObject* SceneIndex::Get(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

}  // namespace mf::bot
