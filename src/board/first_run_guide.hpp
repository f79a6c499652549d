#pragma once
// FirstRunGuide: the hints a new player follows through the board, one at a time: a pointing
// hand and one short line. The steps, in order:
//   Buy        tap the buy control                    ends with a purchase
//   UseSlot    drag a turret onto the use slot        ends when the use slot holds a turret
//   BuyAnother buy a second turret                    ends with a purchase
//   Merge      drop a turret on an equal one          ends with a merge
//   OpenBox    tap a reward box                       ends when a box is opened; shown only
//                                                     while a box stands on the board
// A step that is already done is passed over, at start and at any moment: a turret on the
// board (or coins once spent on one, or a wave cleared) does for Buy; a turret firing from
// the use slot (or a wave cleared) for UseSlot; two equal turrets for BuyAnother; any merge
// made before (XP, or a level in the unlock record) for Merge and BuyAnother; a box opened
// earlier in the run for OpenBox. So a save that already holds a game never starts at Buy.
//
// When a step's hint cannot be followed (no turret to drag, no pair to merge) the guide points
// at what gets one (the buy control, or a reward box) until it can. A turret the player carries
// counts as owned: its step's line stays while it is on its way.
//
// Apart from the steps, one lesson comes when it is needed: the first time the keep falls below
// half its health, the hand taps the shield's upgrade button ("Tap the shield to refill and
// strengthen the keep") until the keep is at half or more again (an upgrade refills it), the
// keep falls, or the wave number moves on. It interrupts whatever step is shown, and once it
// has ended it is stored as taught under "guideShield" (1) and never shows again; the guide
// stays awake after its last step until then.
//
// The guide never stands in the way: its objects are plain pictures and text, no controls and
// no dialog, so every press goes where it would without it. The hand hides while the player
// carries a turret. Progress is stored under "guideStep" (the step shown, 0 to 4; 5 once the
// guide is done, after which it never shows again); it is written when it changes and reaches
// the disk with the store's next flush.
#include <array>
#include <string>

#include "board/board_event.hpp"
#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"

namespace mf {

class GameController;
class GameObject;
class Image;
class ItemInfo;
class Slot;
class Sprite;
class Text;

class FirstRunGuide : public Component {
 public:
  enum class Step : int { Buy = 0, UseSlot = 1, BuyAnother = 2, Merge = 3, OpenBox = 4, Done = 5 };
  static constexpr const char* kPrefKey = "guideStep";
  static constexpr const char* kShieldKey = "guideShield";

  Ref<GameController> board;
  /// Holds the guide's canvas objects; hidden while there is nothing to show.
  Ref<GameObject> root;
  Ref<Image> hand;
  /// The picture of the turret the hand drags, under its fingertip; hidden on taps.
  Ref<Image> ghost;
  /// From the centre of the hand's picture to its fingertip, canvas pixels (the picture
  /// points up).
  Vector2 handTip;
  /// A hint whose points lie lower on the canvas than this is shown from above, the hand
  /// turned over, so that it never covers the line under the board.
  float pointDownBelowY = 1e9f;
  Ref<Text> line;
  /// The buy control (a canvas object).
  Ref<GameObject> buyButton;
  /// The shield's upgrade button (a canvas object), which the shield lesson taps.
  Ref<GameObject> shieldButton;
  /// The line of each step, in the order of Step, then the shield lesson's.
  std::array<std::string, 6> lines;
  static constexpr int kShieldLine = 5;

  /// Reads the progress (a store without it starts at Buy and passes over what is done).
  void Start() override;
  /// Passes over finished steps, then shows the hint of the current one.
  void Update() override;
  /// The board's listener: a purchase ends Buy and BuyAnother, a merge Merge, and an opened
  /// box counts for OpenBox.
  void OnBoardEvent(BoardEvent event, Slot& slot);

  Step step() const { return step_; }
  /// The shield lesson is showing.
  bool teachingShield() const { return shieldLesson_; }

  /// One cycle of the hand's tap and drag motions, seconds of real time.
  static constexpr float kTapCycle = 1.1f;
  static constexpr float kDragCycle = 2.2f;

 private:
  /// What the hand and line show: a tap at `from`, or a drag from `from` to `to` (canvas).
  struct Hint {
    bool shown = false;
    bool drag = false;
    Vector2 from, to;
    int lineIndex = 0;
    const Sprite* picture = nullptr;  // of the turret dragged
    bool fromAbove = false;           // set by a hint that must come from above, else by Show
    bool operator==(const Hint&) const = default;
  };

  bool Done(Step step) const;
  void MoveOn(Step to);
  Hint HintFor(Step step) const;
  Hint TapBuy(Step lineOf) const;
  /// The line of `step` while the player carries a turret toward `to`.
  Hint CarryHint(const Slot& to, Step step) const;
  /// A tap on `control` (a canvas object) under line `lineIndex`; nothing without it.
  Hint TapOn(const GameObject* control, int lineIndex) const;
  /// Starts, shows and ends the shield lesson; true while it shows.
  bool TeachShield();
  /// Something that gets the player a turret: a reward box to tap, else the buy control.
  Hint GetATurret(Step lineOf) const;
  void Show(Hint hint);
  void PlaceHand(const Hint& hint);
  Hint DragHint(const Slot& from, const Slot& to, Step step) const;

  Vector2 CanvasOf(const Slot& slot) const;
  Slot* FindUseSlot() const;
  Slot* FindTurretOutsideUse() const;
  Slot* FindRewardBox() const;
  /// Two slots holding turrets of one id, the use slot as `to` when it is one of them.
  bool FindPair(Slot*& from, Slot*& to) const;
  /// The carried copy, when it is a turret: it counts as owned while it is carried.
  const ItemInfo* CarriedTurret() const;
  /// A slot holding a turret equal to the carried one.
  const Slot* CarriedTurretsTwin() const;
  /// A turret on the board or carried.
  bool AnyTurret() const;
  bool UseSlotFires() const;

  Step step_ = Step::Buy;
  bool waveCleared_ = false;  // the save had cleared a wave when the scene started
  bool boxOpened_ = false;    // a box was opened in this run
  bool shieldTaught_ = false;
  bool shieldLesson_ = false;
  int shieldLessonWave_ = 0;  // the wave number when the lesson began
  Hint shown_;
  float clock_ = 0;  // real seconds since the hint changed
};

}  // namespace mf
