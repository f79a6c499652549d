#pragma once
// Item: one turret level (or a reward box) standing in a board slot. Made from the template
// "Prefabs/Item" by Slot::CreateItem; its picture and turret are a child object, the visual,
// copied from the catalogue (or from the reward-box template).
#include "platform/component.hpp"
#include "platform/ref.hpp"

namespace mf {

class GameObject;
class Slot;
class Template;

class Item : public Component {
 public:
  /// The catalogue id. A reward box keeps the value a fresh item has, 0, which is also how it
  /// is saved: after a restart it is a level-0 turret.
  int id = 0;
  Ref<Slot> parentSlot;
  /// A reward box (made by the box overload of Init), opened by a tap, rather than a turret.
  bool rewardBox = false;
  /// The visual: a copy of a catalogue template (or of the reward-box template), a child.
  Ref<GameObject> visualRenderer;

  /// Sets the item up as catalogue id `id` in `slot`: makes its visual (replacing one it had)
  /// and, in the slot named exactly Slot::kUseSlotName, switches the visual's turret on. The caller
  /// guarantees that `id` is a catalogue id.
  void Init(int id, Slot& slot);
  /// Sets the item up as a reward box whose picture is copied from `visual`; `id` is left as
  /// it is. A visual without a turret is simply shown, also in the use slot.
  void Init(const Template& visual, Slot& slot);

 private:
  void MakeVisual(const Template& visual, Slot& slot);
};

}  // namespace mf
