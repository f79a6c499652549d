#pragma once
// ShieldUpgradeManager: the shield panel. When created it gives shieldPlayer its starting
// health (currentHealth, 1000 by default); every frame it shows the unit's health and the next
// price; an upgrade for `cost` coins raises the health by 60 % (the fraction cut off), refills
// the unit and multiplies the price by costMultiplier. Nothing is stored: each scene load starts
// again from the starting values.
//
// Health and price stop at the 32-bit bound instead of wrapping. Once the price has reached the
// bound the panel shows "MAX" for it and sells no more upgrades.
#include "platform/button.hpp"
#include "platform/component.hpp"
#include "platform/ref.hpp"
#include "platform/slider.hpp"
#include "platform/text.hpp"

namespace mf {

class Player;

class ShieldUpgradeManager : public Component {
 public:
  /// What costText shows once the price has reached the bound.
  static constexpr const char* kMaxedText = "MAX";

  Ref<Text> healthText;
  Ref<Slider> healthSlider;
  Ref<Text> costText;
  Ref<Player> shieldPlayer;
  int currentHealth = 1000;
  int cost = 2000;
  int costMultiplier = 4;
  /// The panel's buy control (optional): greyed out once the price has reached the bound.
  Ref<Button> upgradeButton;

  /// Sets shieldPlayer's health and maximum to currentHealth.
  void Awake() override;
  void Start() override;
  void Update() override;

  /// "{cur}/{max}", the slider (maximum first), and the price in short number text. Once the
  /// unit is gone (it died), the panel reads 0 against the last maximum it showed.
  void UpdateUI();
  /// Buys one upgrade, or shows "You don't have enough coins!" and changes nothing.
  void UpgradeButtonClick();
  /// The price can grow no further: no more upgrades are sold.
  bool priceAtBound() const;

 private:
  int shownMaxHealth_ = 0;  // the unit's maximum as last shown, kept for after its death
};

}  // namespace mf
