#pragma once
// NewWaveManager: the wave dialog. ShowNewWaveDialog opens it when a wave has been cleared and
// pays the battle's kills times killReward at once, whether or not the player takes the
// doubling; DoubleWaveReward (the dialog's doubling control) pays that amount again.
#include <string>

#include "platform/button.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/ref.hpp"
#include "platform/text.hpp"
#include "platform/ui_control.hpp"

namespace mf {

class NewWaveManager : public Component {
 public:
  static inline Ref<NewWaveManager> Instance;
  Ref<Text> CoinsEarnedText;
  /// "+ " and the same short number text: what the doubling adds.
  Ref<Text> DoubleCoinsText;
  Ref<Text> EnemiesKilledText;
  /// The dialog's root; hidden by its own close control. Shown through its Dialog, so it takes
  /// its turn after a dialog already shown.
  Ref<GameObject> NewWaveDialog;
  int killReward = 160;
  /// The kill count given to the last ShowNewWaveDialog.
  int totalEnemiesKilled = 0;
  /// The doubling control (optional): made usable again each time the dialog opens, so a scene
  /// that greys it out after a press allows one doubling per dialog.
  Ref<Button> DoubleRewardButton;

  void Awake() override;

  /// Shows the dialog for `EnemiesKilled` kills (the whole battle's) and pays them.
  void ShowNewWaveDialog(int EnemiesKilled);
  /// Pays killReward × totalEnemiesKilled again and shows "You've doubled your reward!".
  void DoubleWaveReward();
  /// True while the dialog is shown, or waits for its turn behind another dialog: the player
  /// has not yet seen the wave's result, so the next wave waits too.
  bool dialogShown() const;

  /// The wave reward for `kills`, stopped at the 32-bit bound.
  int RewardFor(int kills) const;

 private:
  Dialog* dialog() const;
};

}  // namespace mf
