#pragma once
// ShieldUpgradeManager: the shield panel. When created it gives shieldPlayer its starting
// health (currentHealth, 1000 by default); every frame it shows the unit's health and the next
// price; an upgrade for `cost` coins raises the health by 60 % (the fraction cut off), refills
// the unit and multiplies the price by costMultiplier. A bought upgrade is kept: the health and
// the next price are stored under "ShieldHealth" and "ShieldCost" before the coins are taken
// (whose flush carries them), and read back when the panel is created, so neither a restart nor
// a relaunch takes back what was paid for. A store without them (a new game, or a save from
// before they were kept) starts from the scene's values; a stored value below 1 is no shield
// and is passed over the same way.
//
// What the player sees of it: each upgrade pops the health text (larger and gold, easing back
// over kFlashSeconds) and pulses upgradeBurstPrefab out of the unit. While the balance cannot
// pay the price, the button is tinted unaffordableTint and the price unaffordableCostColor; the
// button still answers, so a press says why nothing happens.
//
// While the keep is low (below lowHealthFraction of its maximum) and the coins can pay an
// upgrade, the panel beats: it swells by up to kPulseGrowth and glows warm, once every
// kPulseSeconds of real time, and is back exactly as it was once either no longer holds.
//
// Health and price stop at the 32-bit bound instead of wrapping. Once the price has reached the
// bound the panel shows "MAX" for it and sells no more upgrades.
#include <optional>

#include "platform/button.hpp"
#include "platform/catalogue.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"
#include "platform/slider.hpp"
#include "platform/template.hpp"
#include "platform/text.hpp"

namespace mf {

class Player;

class ShieldUpgradeManager : public Component {
 public:
  /// What costText shows once the price has reached the bound.
  static constexpr const char* kMaxedText = TrMark("MAX");
  static constexpr const char* kHealthKey = "ShieldHealth";
  static constexpr const char* kCostKey = "ShieldCost";

  Ref<Text> healthText;
  Ref<Slider> healthSlider;
  Ref<Text> costText;
  Ref<Player> shieldPlayer;
  int currentHealth = 1000;
  int cost = 2000;
  int costMultiplier = 4;
  /// The panel's buy control (optional): greyed out once the price has reached the bound.
  Ref<Button> upgradeButton;
  /// The upgrade button's picture and the price's colour while the coins fall short.
  Color unaffordableTint{0.5f, 0.5f, 0.56f, 1};
  Color unaffordableCostColor{1.0f, 0.5f, 0.45f, 1};
  /// Shown at the unit at each upgrade, growing and fading (optional; pooled).
  Template* upgradeBurstPrefab = nullptr;
  /// Game seconds the health text's pop and the burst last.
  static constexpr float kFlashSeconds = 0.6f;
  /// Below this share of its maximum the keep is low, and an affordable upgrade calls for it.
  float lowHealthFraction = 0.4f;
  static constexpr float kPulseSeconds = 0.8f;
  static constexpr float kPulseGrowth = 0.08f;
  /// The panel's beat is on (see above).
  bool pulsing() const { return pulsing_; }

  /// Takes the stored shield over the scene's values, then sets shieldPlayer's health and
  /// maximum to currentHealth: a new battle starts with the keep full.
  void Awake() override;
  void Start() override;
  void Update() override;

  /// "{cur}/{max}", the slider (maximum first), and the price in short number text. Once the
  /// unit is gone (it died), the panel reads 0 against the last maximum it showed. The two
  /// texts are made again only when the numbers they show change.
  void UpdateUI();
  /// Buys one upgrade, or shows "You don't have enough coins!" and changes nothing.
  void UpgradeButtonClick();
  /// The price can grow no further: no more upgrades are sold.
  bool priceAtBound() const;
  /// The keep is low and an upgrade is for sale at a price the coins can pay.
  bool callsForUpgrade() const;
  /// The balance pays the next upgrade.
  bool affordable() const;

  /// The health text pops: 1.5 times its size and gold, back to normal over kFlashSeconds.
  Routine HealthFlash();
  /// `burst` (at the unit) grows to 2.5 times its size and fades out, then goes back to the pool.
  Routine BurstFlash(Ref<GameObject> burst);

 private:
  int shownMaxHealth_ = 0;  // the unit's maximum as last shown, kept for after its death
  Color healthColor_ = Color::white();  // the health text's own colour, kept from the start
  Color costColor_ = Color::white();
  unsigned flashSerial_ = 0;  // the latest pop owns the text; an older one stops
  void Pulse();
  bool pulsing_ = false;
  float pulseClock_ = 0;                // real seconds since the beat began
  Vector3 restScale_ = Vector3::one();  // the panel as it was before the beat
  Color restColour_ = Color::white();

  // The numbers the two texts last showed; none before the first showing.
  struct Shown {
    int health = 0;
    int maxHealth = 0;
    int cost = 0;
    bool operator==(const Shown&) const = default;
  };
  std::optional<Shown> shown_;
  // What the price's colour and the button's switch and tint were last set from, and on which
  // objects (a removed one reads as none, so a new price text or button is always set).
  bool styledOnce_ = false;
  bool styledDear_ = false;
  bool styledAtBound_ = false;
  Ref<Text> styledPrice_;
  Ref<Button> styledButton_;
};

}  // namespace mf
