#pragma once
// Slot: one cell of the board. It is empty or holds one Item. The cell object carries a box
// shape (the board finds slots by a point query) and its first child is the highlight marker,
// shown while an item with the same picture is carried. The slot object named exactly
// "SlotForUse" is the use slot: the turret made there is switched on.
#include "board/slot_state.hpp"
#include "platform/component.hpp"
#include "platform/ref.hpp"

namespace mf {

class Item;
class Template;

class Slot : public Component {
 public:
  /// The name of the use slot's object: its turret is the one that shoots.
  static constexpr const char* kUseSlotName = "SlotForUse";

  /// Index in the board's slot array, set when the board starts.
  int id = 0;
  /// The item held. After the item is removed the Ref reads as none from the end of that frame.
  Ref<Item> currentItem;
  SlotState state = SlotState::Empty;

  /// Puts a new item of catalogue id `id` into the slot and makes it Full. It does not look at
  /// the slot's state: an item held before stays where it is (callers that replace an item
  /// remove the old one first). The caller guarantees that `id` is a catalogue id.
  void CreateItem(int id);
  /// The same with a visual copied from `visual` (a reward box); the item's id stays 0.
  void CreateItem(const Template& visual);
  /// The item was picked up: its object is removed (end of frame) and the slot is Empty now.
  void ItemGrabbed();
  void ChangeStateTo(SlotState targetState) {
    state = targetState;
    Changed();
  }
  /// On a Full slot only logs "Merged" (same id) or "Push back"; on an Empty one creates the
  /// item. Not used by the game's own flow.
  void ReceiveItem(int id);
  /// Counts the changes of what the slot holds (an item made, picked up, a new state), so that
  /// looks drawn from its contents are worked out again only after one. Writing `state` or
  /// `currentItem` directly does not count: the board's flow goes through the calls above.
  unsigned contentsRevision() const { return contentsRevision_; }
  /// The same count over every slot of the process: while it stands still, no slot has changed.
  static unsigned changesAnywhere() { return changesAnywhere_; }

 private:
  void Changed() {
    ++contentsRevision_;
    ++changesAnywhere_;
  }

  unsigned contentsRevision_ = 0;
  inline static unsigned changesAnywhere_ = 0;

  /// A fresh item object from "Prefabs/Item" as a child at the slot's origin, or nullptr.
  Item* SpawnItem();
};

}  // namespace mf
