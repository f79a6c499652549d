#pragma once
// GameController: the board. It turns the pointer into board actions, buys turrets, keeps the
// unlock record and saves the slots.
//
// Pointer: a press on a full slot picks its item up as a carried copy (ItemInfo, scale 2) that
// follows the pointer while it is held; every slot whose item has the same picture shows its
// highlight marker. The release places the item on an empty slot, merges it with an item of
// the same id into the next id (10 XP, "merged" in the log), discards it on the object named
// "Destroy", and otherwise puts it back where it came from. A touch on a reward box opens it
// into a level-0 turret (and, on a press, picks that turret up at once).
//
// Tap to move (shell/comfort.hpp): a person's press and release on the same turret leave it
// lifted over its slot, and the next press puts it down where it lands (a place, a merge, the
// bin or back home, as a release there would). A drag still works as above; the keyboard
// cursor's carry is unchanged.
//
// Store keys: "Slot_0" … "Slot_9" (item id or −1, a carried item in its slot; written at every
// change and every frame of a carry, with no flush of their own), "Cost" (the price),
// "itemsUnlocked" (a JSON list of names, flushed when it grows).
//
// Safety the player can count on:
//  - a purchase writes the new slot entry and the new price before the coins are taken, so the
//    flush of the coins puts all three on disk together;
//  - a merge that makes a level for the first time writes the slots before the unlock list is
//    flushed, so the merged turret and its unlock reach the disk together;
//  - a carried item is saved where a failed drop would put it back (its slot, see below), so
//    any flush during a drag (a kill's coins, a level-up) and the final save at a quit or scene
//    change all keep it: neither a crash nor leaving mid-drag loses it;
//  - an item whose slot was taken meanwhile (a reward box placed during the drag) goes to the
//    first empty slot, or, on a full board, takes the box's place.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/board_event.hpp"
#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"

namespace mf {

class Dialog;
class Image;
class ItemInfo;
class Slot;
class Text;

class GameController : public Component {
 public:
  /// The live board controller, set when it is created.
  static inline Ref<GameController> instance;
  /// The ten slots, in the order the scene sets (the index is the slot's id and store key).
  std::vector<Ref<Slot>> slots;
  /// Where the carried copy moves toward (the pointer's world point, z 0).
  Vector3 _target;
  /// The carried copy; it reads as none from the end of the frame in which it was removed.
  Ref<ItemInfo> carryingItem;
  /// Slot id → slot, filled when the board starts.
  std::unordered_map<int, Ref<Slot>> slotDictionary;

  // --- buying ---
  /// The price when the store has no "Cost".
  int startingCost = 100;
  int currentCost = 0;
  /// Growth of the price per purchase, as a fraction (0.2 = 20 %).
  float incrementPercentage = 0.2f;
  Ref<Text> currentCostText;

  // --- the unlock record ---
  /// Catalogue names of the levels made by merging, in the order first made.
  std::vector<std::string> ItemsUnlocked;
  Ref<Dialog> NewUnlockedDialog;
  Ref<Image> NewUnlockedItemImage;
  Ref<Text> NewUnlockedItemDamage;
  /// The level after the new one; hidden when the new one is the last of the catalogue.
  Ref<Image> NextItemImage;

  // --- what the player sees happen ---
  /// Told after each purchase, merge and opened reward box, once the board and the store hold
  /// the result; the board's looks and the first-run guide listen. A listener must not change
  /// the board.
  using Listener = std::function<void(BoardEvent, Slot&)>;
  std::vector<Listener> listeners;

  /// Publishes the instance and loads the catalogue.
  void Awake() override;
  /// Board index, price, slots, unlock list, in that order.
  void Start() override;
  /// Press, follow, highlight, release.
  void Update() override;
  /// Puts a carried item back into its slot's entry before the scene (and the store) goes.
  void OnDestroy() override;

  /// The pointer decision, on a press and on a release.
  void SendRayCast();
  /// Moves the carried copy one frame toward the pointer, then saves the slots.
  void OnItemSelected();
  /// Completes a merge of the carried item onto slot `targetSlotId`.
  void OnItemMergedWithTarget(int targetSlotId);
  /// Puts the carried item back (see the safety notes above) and saves the slots.
  void OnItemCarryFail();

  /// The slot with `id`, or none. Ids 0 to 9 are present once the board has started.
  Ref<Slot> GetSlotById(int id) const;

  /// The buy control: one level-0 turret on a random empty slot for currentCost. Too few coins
  /// shows "You don't have enough coins!"; a full board logs "No empty slot available!".
  void PlaceRandomItem();
  /// True when none of the slots at indexes 0 to 9 is empty.
  bool AllSlotsOccupied() const;
  /// The price after currentCost, before it is made an integer: ceil((1 + increment) ×
  /// currentCost) in 32-bit floats.
  float CalculateNextCost() const;

  void SaveItemsUnlocked();
  void LoadItemsUnlocked();
  /// Writes the ten slot entries (no flush); a carried item is written into the slot it would
  /// go back to. Entries the same as at the last call are not written again (the board is the
  /// only writer of its slot keys).
  void SaveSlots();
  /// Restores the board from the slot entries. A value that is neither −1 nor a catalogue id
  /// leaves its slot empty, with an error line.
  void LoadSlotsItem();

  /// The board's store keys: "Slot_" followed by the index, the price, the unlock list.
  static std::string SlotKey(int index);
  static constexpr const char* kCostKey = "Cost";
  static constexpr const char* kUnlockedKey = "itemsUnlocked";
  /// The name of the bin's object: a turret dropped on it is thrown away.
  static constexpr const char* kBinName = "Destroy";

 private:
  bool Carrying() const;
  /// A release over the slot the carried turret came from, by a person, with tap to move on.
  bool LiftedByATap() const;
  Vector3 PointerWorld() const;
  void PickUp(Slot& slot);
  void Place(Slot& slot);
  void OpenRewardBox(Slot& slot);
  /// Adds the level just made in `target` to the unlock list and shows the new-turret dialog
  /// when it is the first of its level; true then. Saving the list is the caller's.
  bool RecordUnlock(Slot& target);
  /// Shows the marker of every slot holding the carried item's picture and hides the others.
  void UpdateHighlights();
  /// Where a carried item from slot `slotId` goes back to: that slot while empty, else the
  /// first empty slot, else that slot again (its occupant gives way).
  Ref<Slot> HomeFor(int slotId) const;
  int IndexOf(const Slot& slot) const;
  /// The next price as an integer, stopping at 2,147,483,647.
  int NextCost() const;
  void ShowCost();
  void Tell(BoardEvent event, Slot& slot);

  // Every marker was hidden by the last frame's pass (they start hidden, and only the
  // highlights show them): with nothing carried there is nothing to do.
  bool markersHidden_ = false;
  // The slot entries SaveSlots last gave the store; a drag saves the board on every frame.
  std::vector<int> savedSlots_;
  // Tap to move: a turret lifted by a tap waits for the next press; that press put it down.
  bool tapCarried_ = false;
  bool secondTap_ = false;
};

}  // namespace mf
