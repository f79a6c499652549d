/*
 * Keeps the item catalogue behind one static pointer, turns ids into templates and puts copies of
 * them on their owners.
 */
#include "board/utils.hpp"

#include "platform/assert.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/sprite_renderer.hpp"

namespace mf {

GameResources* Utils::InitResources(Engine& engine) {
  engine.log.Info("Resources initialized.");
  // A failed load overwrites the pointer with null, so an earlier catalogue is dropped and
  // ItemCount() falls to 0.
  gameResources = engine.resources.Load<GameResources>("GameResources");
  if (!gameResources) engine.log.Error("GameResources: the item catalogue is not registered");
  return gameResources;
}

Template& Utils::GetItemVisualById(int itemId) {
  // This covers a missing catalogue too: the count is then 0, so no id passes.
  MF_ASSERT(IsItemId(itemId), "GetItemVisualById: the id is outside the catalogue");
  return *gameResources->items[static_cast<std::size_t>(itemId)];
}

int Utils::ItemCount() {
  return gameResources ? static_cast<int>(gameResources->items.size()) : 0;
}

GameObject& Utils::ReplaceVisual(GameObject& owner, Ref<GameObject>& current,
                                 const Template& visual) {
  GameObject& copy = owner.scene().Instantiate(visual, &owner);
  copy.transform().localPosition = Vector3::zero();
  // The old visual has to go before `current` is overwritten, since that reference is how it is
  // found here.
  if (current) owner.scene().Destroy(*current);
  current = copy;
  return copy;
}

const Sprite* Utils::PictureOf(const GameObject& visual) {
  const SpriteRenderer* renderer = visual.GetComponent<SpriteRenderer>();
  return renderer ? renderer->sprite : nullptr;
}

}  // namespace mf
