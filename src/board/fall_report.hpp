#pragma once
// FallReport: what the end screen tells when the keep falls. In the first frame without the
// keep it reads the battle and the board as they stood at the fall and fills three texts: the
// wave the keep fell on ("Fell on wave 24"), the best wave of the game ("Best: wave 30", the
// director's "BestWave"), and one tip that fits what happened, the first of these that holds:
//   Shield   the coins could pay a shield upgrade        (a shield would have held the keep)
//   UseBest  a turret better than the firing one sat elsewhere on the board (or none fired)
//   Merge    two equal turrets below the top level stood on the board
//   General  otherwise
// It fills them once: the screen shows them until the scene is reloaded.
#include <string>

#include "platform/component.hpp"
#include "platform/ref.hpp"

namespace mf {

class GameController;
class ShieldUpgradeManager;
class Text;

class FallReport : public Component {
 public:
  enum class Tip { Shield, UseBest, Merge, General };
  /// What the tip is chosen from.
  struct Situation {
    bool shieldAffordable = false;
    bool betterTurretOffUse = false;
    bool pairToMerge = false;
  };

  Ref<GameController> board;
  Ref<ShieldUpgradeManager> shield;
  Ref<Text> waveText;
  Ref<Text> bestText;
  Ref<Text> tipText;

  /// Waits for the keep's fall, then fills the texts (once).
  void Update() override;

  /// The board and the shield as they stand now.
  Situation Read() const;
  static Tip ChooseTip(const Situation& situation);
  /// The tip's line, translated.
  static std::string TipLine(Tip tip);

 private:
  bool told_ = false;
};

}  // namespace mf
