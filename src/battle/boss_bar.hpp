#pragma once
// BossBar: the boss's name and health in the HUD, under the wave label. While a boss of the
// current wave lives and the battle goes on, `panel` shows the boss's title and `fill` its
// health against the maximum of its life (King::maxHealth); once the boss has died, or the
// player unit has fallen, or the game is won, the panel hides. It reads the wave director's
// list of living enemies every frame and keeps no state of its own.
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/ref.hpp"
#include "platform/slider.hpp"
#include "platform/text.hpp"

namespace mf {

class King;

class BossBar : public Component {
 public:
  /// Shown while a boss lives; it must not be this component's own object (a hidden object
  /// runs no updates, so the bar could never show itself again).
  Ref<GameObject> panel;
  Ref<Text> nameText;
  /// Runs from 0 to 1: the boss's health over its life's maximum.
  Ref<Slider> fill;
  /// The boss's health in percent ("64%"), shown only with the colour-blind cues
  /// (shell/comfort.hpp); optional.
  Ref<Text> healthNumber;

  void Update() override;

  /// The living boss of the current wave, or nullptr (also once the battle is over).
  static King* LivingBoss();

 private:
  int shownPercent_ = -1;  // what healthNumber says, -1 before it first says anything
};

}  // namespace mf
