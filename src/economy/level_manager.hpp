#pragma once
// LevelManager: the player level, the XP total and the level-up prize.
//
// Every merge adds 10 XP. The "XP" table of XPComponent gives, per level, the XP total at
// which that level is left for the next; reaching it raises the level by one (at most one per
// check), opens the level-up dialog and pays a prize of 2.5 times the last one (9000 before
// the first), capped at 2,147,483,647; the dialog shows the amount paid, in short number text.
// The XP total is never reduced.
//
// The end of the table: the last level the table lists is the highest. There the check raises
// nothing, the level label shows "MAX" and the XP bar stays full; XP keeps counting.
//
// Saving: "XP" and "Level" are written at every check; on a level-up the new level, XP and
// prize base are written before the prize's coins are added, so the coin flush carries all
// four and a crash cannot pay the same prize twice.
#include <functional>
#include <vector>

#include "platform/component.hpp"
#include "platform/ref.hpp"

namespace mf {

class Dialog;
class Slider;
class Text;
class XPTable;

class LevelManager : public Component {
 public:
  int Level = 1;
  int CurrentXP = 0;
  Ref<XPTable> XPComponent;
  /// The live level manager, set when it is created.
  static inline Ref<LevelManager> Instance;
  Ref<Text> LevelText;
  /// The XP bar: value CurrentXP against the XP needed for the current level.
  Ref<Slider> XPSlider;
  Ref<Dialog> NewLevelDialog;
  Ref<Text> NewLevelDialogText;
  Ref<Text> NewLevelPrizeText;
  /// The prize paid at the last level-up (9000 before the first).
  int initialPrize = 9000;

  /// Told after each level-up, once the prize is paid, with the new level (the looks listen).
  std::vector<std::function<void(int level)>> onLevelUp;

  /// The table the levels are looked up in.
  static constexpr const char* kTableName = "XP";
  /// The store keys of CurrentXP, Level and initialPrize.
  static constexpr const char* kXpKey = "XP";
  static constexpr const char* kLevelKey = "Level";
  static constexpr const char* kPrizeKey = "initialPrize";

  void Awake() override;
  /// LoadPlayerData, then RefreshXP (which may pay a prize: the coin manager starts first).
  void Start() override;

  void LoadPlayerData();
  /// The level check, then the bar.
  void RefreshXP();
  void CheckLevel();
  /// Adds 10 XP whatever `xp` says (as every merge does), then RefreshXP.
  void IncreaseXP(int xp);

  /// The highest level: the number of levels the "XP" table lists (0 without a table).
  int MaxLevel() const;
  bool AtMaxLevel() const { return Level >= MaxLevel(); }

 private:
  /// The table value for `level` as a 32-bit float (−1 outside the table).
  float NeededFor(int level) const;
  void ShowLevel();
};

}  // namespace mf
