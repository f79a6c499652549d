#include "board/item.hpp"

#include "battle/player.hpp"
#include "board/slot.hpp"
#include "board/utils.hpp"
#include "platform/game_object.hpp"

namespace mf {

void Item::Init(int id_, Slot& slot) {
  id = id_;
  MakeVisual(Utils::GetItemVisualById(id_), slot);
}

void Item::Init(const Template& visual, Slot& slot) {
  MakeVisual(visual, slot);
}

void Item::MakeVisual(const Template& visual, Slot& slot) {
  parentSlot = slot;
  GameObject& copy = Utils::ReplaceVisual(gameObject(), visualRenderer, visual);
  // The one place a turret becomes active: everywhere else it stays as its template has it.
  if (slot.gameObject().name == "SlotForUse") {
    if (Player* turret = copy.GetComponent<Player>()) turret->enabled = true;
  }
}

}  // namespace mf
