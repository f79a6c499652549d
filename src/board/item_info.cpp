#include "board/item_info.hpp"

#include <vector>

#include "board/utils.hpp"
#include "platform/game_object.hpp"
#include "platform/sprite_renderer.hpp"

namespace mf {

void ItemInfo::InitDummy(int slotId_, int itemId_) {
  slotId = slotId_;
  itemId = itemId_;
  MakeVisual(Utils::GetItemVisualById(itemId_));
}

void ItemInfo::InitDummy(int slotId_, const Template& visual) {
  slotId = slotId_;
  MakeVisual(visual);
}

void ItemInfo::MakeVisual(const Template& visual) {
  GameObject& copy = Utils::ReplaceVisual(gameObject(), visualRenderer, visual);
  // Drawn over everything while it is dragged, so the player sees what he holds.
  std::vector<SpriteRenderer*> renderers;
  copy.GetComponentsInChildren(renderers, true);
  for (SpriteRenderer* r : renderers) r->sortingLayerName = "Carried";
}

}  // namespace mf
