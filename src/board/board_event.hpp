#pragma once
// BoardEvent: what the player just did on the board, told to GameController's listeners (the
// board's looks and the first-run guide) with the slot it happened in.
namespace mf {

enum class BoardEvent {
  /// A bought turret stands in the slot.
  Purchased,
  /// Two turrets merged into the one now in the slot.
  Merged,
  /// A reward box in the slot opened into a level-0 turret (which a press may already carry).
  BoxOpened,
};

}  // namespace mf
