#pragma once
// ItemInfo: the carried copy, the object that stands for an item while the player drags it.
// Made from the template "Prefabs/ItemDummy" when an item is picked up; it is a top-level
// object drawn on the "Carried" layer, above the board and the battle.
#include "platform/component.hpp"
#include "platform/ref.hpp"

namespace mf {

class GameObject;
class Template;

class ItemInfo : public Component {
 public:
  /// The slot the item was taken from (where a failed drop puts it back).
  int slotId = 0;
  /// The carried item's catalogue id.
  int itemId = 0;
  /// The copy's visual, a child; its turret stays switched off.
  Ref<GameObject> visualRenderer;

  /// Sets up the carried copy of catalogue id `itemId` taken from slot `slotId`. The caller
  /// guarantees that `itemId` is a catalogue id.
  void InitDummy(int slotId, int itemId);
  /// Sets `slotId` and shows a copy of `visual`; `itemId` is left as it is.
  void InitDummy(int slotId, const Template& visual);

 private:
  void MakeVisual(const Template& visual);
};

}  // namespace mf
