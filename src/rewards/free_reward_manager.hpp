#pragma once
// FreeRewardManager: the free reward chest. Its icon fills over `fillDuration` seconds of game
// time; when full, one reward box goes onto a random empty board slot by itself, and after
// `resetDuration` the icon fills again, for as long as the component lives. It also places the
// boxes of the reward drops and the prize wheel (PlaceRewardBox).
//
// A reward box is a board item whose visual is `rewardBoxPrefab` (its name contains "Reward",
// which is how the board tells a box from a turret). It is saved as item id 0, so after a
// restart it stands on the board as a level-0 turret.
#include "platform/component.hpp"
#include "platform/image.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"

namespace mf {

class Engine;
class Template;

class FreeRewardManager : public Component {
 public:
  /// The template of the box's picture on the board.
  static constexpr const char* kBoxTemplate = "Prefabs/RewardBox";

  static inline Ref<FreeRewardManager> Instance;

  Ref<Image> RewardChestIcon;  ///< its fill shows the progress toward the next box
  float fillDuration = 15;     ///< seconds of game time for the icon to fill
  float resetDuration = 1;     ///< seconds of game time after a box before filling again
  Template* rewardBoxPrefab = nullptr;

  void Awake() override;
  /// Before the first frame: starts FillAndResetIcon.
  void Start() override;

  /// One reward box on a random empty slot among ids 0..9, then the slots are saved; with no
  /// empty slot only the information line "No empty slot available!".
  void PlaceRewardBox();
  /// The chest routine: fill, place a box, pause, for ever.
  Routine FillAndResetIcon();

  /// `count` boxes through the live instance (each that does not fit logs its line); an error
  /// line when the scene has no chest.
  static void PlaceRewardBoxes(Engine& engine, int count);

  /// Board slot ids the boxes are drawn from.
  static constexpr int kSlotIds = 10;
};

}  // namespace mf
