#include "board/item.hpp"

#include "battle/player.hpp"
#include "board/slot.hpp"
#include "board/utils.hpp"
#include "platform/game_object.hpp"

namespace mf {

void Item::Init(int id_, Slot& slot) {
  id = id_;
  rewardBox = false;
  MakeVisual(Utils::GetItemVisualById(id_), slot);
}

void Item::Init(const Template& visual, Slot& slot) {
  rewardBox = true;
  MakeVisual(visual, slot);
}

void Item::MakeVisual(const Template& visual, Slot& slot) {
  parentSlot = slot;
  GameObject& copy = Utils::ReplaceVisual(gameObject(), visualRenderer, visual);
  // The one place a turret becomes active: everywhere else it stays as its template has it.
  if (slot.gameObject().name == Slot::kUseSlotName) {
    if (Player* turret = copy.GetComponent<Player>()) turret->enabled = true;
  }
}

}  // namespace mf
