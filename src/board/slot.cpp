/*
 * Fills and empties one cell of the board. Both CreateItem calls get an object from SpawnItem,
 * initialise it, mark the cell Full and count the change; ItemGrabbed undoes that.
 */
#include "board/slot.hpp"

#include "board/item.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/template.hpp"

namespace mf {

Item* Slot::SpawnItem() {
  Template* prefab = engine().resources.Load<Template>("Prefabs/Item");
  if (!prefab) {
    engine().log.Error("Slot: the template \"Prefabs/Item\" is not registered");
    return nullptr;
  }
  GameObject& object = scene().pool().Spawn(*prefab, transform().position(), 0);
  object.transform().SetParent(&gameObject());
  // Spawn was given the slot's world position; now that the slot is the parent, these local values
  // put the item on its origin.
  object.transform().localPosition = Vector3::zero();
  object.transform().localRotation = 0;
  object.transform().localScale = Vector3::one();
  Item* item = object.GetComponent<Item>();
  if (!item) engine().log.Error("Slot: \"Prefabs/Item\" makes no Item");
  return item;
}

void Slot::CreateItem(int id_) {
  Item* item = SpawnItem();
  // A failed spawn leaves currentItem, the state and the revision as they were.
  if (!item) return;
  currentItem = item;
  item->Init(id_, *this);
  state = SlotState::Full;
  Changed();
}

void Slot::CreateItem(const Template& visual) {
  Item* item = SpawnItem();
  if (!item) return;
  currentItem = item;
  item->Init(visual, *this);
  state = SlotState::Full;
  Changed();
}

void Slot::ItemGrabbed() {
  if (currentItem) scene().Destroy(currentItem->gameObject());
  // Empty at once, although currentItem can still name the item until the frame ends.
  state = SlotState::Empty;
  Changed();
}

void Slot::ReceiveItem(int id_) {
  if (state == SlotState::Full) {
    const bool same = currentItem && currentItem->id == id_;
    engine().log.Info(same ? "Merged" : "Push back");
    return;
  }
  CreateItem(id_);
  state = SlotState::Full;
}

}  // namespace mf
