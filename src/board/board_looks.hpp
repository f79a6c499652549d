#pragma once
// BoardLooks: what the board's state looks like, kept up every frame.
//  - The turret that fires (the one in the use slot, its turret switched on) shows in full
//    colour; every other turret on the board waits, drawn in `waitingTint`.
//  - The buy control reads as out of reach while the balance is below the price: its picture
//    takes `unaffordableTint` and its price `unaffordablePriceColor`. It stays a working
//    control, so a press still tells the player "You don't have enough coins!".
// Only colours change; what a press does never depends on them.
#include <optional>
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"

namespace mf {

class GameController;
class GameObject;
class Image;
class Player;
class SpriteRenderer;
class Text;

class BoardLooks : public Component {
 public:
  Ref<GameController> board;
  Color waitingTint{0.68f, 0.7f, 0.78f, 1};

  Ref<Image> buyImage;
  Ref<Text> buyPriceText;
  Color unaffordableTint{0.55f, 0.55f, 0.6f, 1};
  Color unaffordablePriceColor{1, 0.45f, 0.4f, 1};

  /// Remembers the buy control's own colours, shown while the price is within reach.
  void Start() override;
  void Update() override;

  /// True when the coins cover the price (also when there is no coin manager to ask).
  bool BuyAffordable() const;

 private:
  void TintTurrets();
  void TintBuy();

  // Per slot, the turret and picture of the visual last seen there: looked up again only
  // when the slot shows another visual. A turret's switch is set when its visual is made, so
  // a slot is looked at again only when what it holds has changed (Slot::contentsRevision).
  struct Tinted {
    Ref<GameObject> visual;
    Ref<Player> turret;
    Ref<SpriteRenderer> picture;
    std::optional<unsigned> revision;  // the slot's contents last tinted; none before
  };
  std::vector<Tinted> tinted_;
  std::optional<unsigned> slotChanges_;  // Slot::changesAnywhere() at the last look; none before

  Color buyColor_ = Color::white();
  Color priceColor_ = Color::white();
};

}  // namespace mf
