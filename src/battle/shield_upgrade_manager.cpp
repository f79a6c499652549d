#include "battle/shield_upgrade_manager.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/player.hpp"
#include "economy/currency_formatter.hpp"
#include "economy/currency_manager.hpp"
#include "platform/catalogue.hpp"
#include "platform/engine.hpp"
#include "platform/image.hpp"
#include "platform/object_pool.hpp"
#include "platform/saturating.hpp"
#include "platform/scene.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/toast.hpp"

namespace mf {

namespace {
constexpr Color kFlashGold{1.0f, 0.86f, 0.35f, 1};
constexpr Color kPulseGlow{0.55f, 0.4f, 0.12f, 0.92f};  // the panel's warm glow at a beat's top
constexpr float kTau = 6.2831853f;

Color Mix(Color a, Color b, float k) {
  return {MoveByFraction(a.r, b.r, k), MoveByFraction(a.g, b.g, k), MoveByFraction(a.b, b.b, k),
          MoveByFraction(a.a, b.a, k)};
}

std::string ShortNumber(int amount) {
  return CurrencyFormatter::FormatCurrency(static_cast<float>(amount));
}
}  // namespace

void ShieldUpgradeManager::Awake() {
  Prefs& prefs = engine().prefs();
  if (const int kept = prefs.GetInt(kHealthKey, 0); prefs.HasKey(kHealthKey) && kept > 0)
    currentHealth = kept;
  if (const int kept = prefs.GetInt(kCostKey, 0); prefs.HasKey(kCostKey) && kept > 0) cost = kept;
  if (!shieldPlayer) return;
  shieldPlayer->curHealth = currentHealth;
  shieldPlayer->maxHealth = currentHealth;
}

void ShieldUpgradeManager::Start() {
  if (healthText) healthColor_ = healthText->color;
  if (costText) costColor_ = costText->color;
  UpdateUI();
}

void ShieldUpgradeManager::Update() {
  UpdateUI();
  Pulse();
}

bool ShieldUpgradeManager::callsForUpgrade() const {
  if (!shieldPlayer || priceAtBound() || !affordable()) return false;
  const Player& keep = *shieldPlayer;
  return static_cast<double>(keep.curHealth) < lowHealthFraction * keep.maxHealth;
}

void ShieldUpgradeManager::Pulse() {
  const bool call = callsForUpgrade();
  if (!call && !pulsing_) return;
  Transform& panel = transform();
  Image* look = gameObject().GetComponent<Image>();
  if (!pulsing_) {
    pulsing_ = true;
    pulseClock_ = 0;
    restScale_ = panel.localScale;
    if (look) restColour_ = look->color;
  }
  if (!call) {
    pulsing_ = false;
    panel.localScale = restScale_;
    if (look) look->color = restColour_;
    return;
  }
  pulseClock_ += engine().time.unscaledDeltaTime;
  const float beat = 0.5f - 0.5f * std::cos(pulseClock_ / kPulseSeconds * kTau);  // 0 at rest
  const float s = 1 + kPulseGrowth * beat;
  panel.localScale = {restScale_.x * s, restScale_.y * s, restScale_.z};
  if (look) look->color = Mix(restColour_, kPulseGlow, beat);
}

bool ShieldUpgradeManager::priceAtBound() const {
  return cost >= kInt32Max;
}

bool ShieldUpgradeManager::affordable() const {
  return CurrencyManager::Instance && CurrencyManager::Instance->currentBalance >= cost;
}

void ShieldUpgradeManager::UpdateUI() {
  // A removed unit reads as none from the end of the frame of its death, and the blow that
  // killed it may have come after this frame's refresh: the panel then shows the death itself.
  const int health = shieldPlayer ? shieldPlayer->curHealth : 0;
  if (shieldPlayer) shownMaxHealth_ = shieldPlayer->maxHealth;
  // The numbers change only at a blow or an upgrade: the texts are made again only then.
  const Shown now{health, shownMaxHealth_, cost};
  const bool remake = !shown_ || *shown_ != now;
  shown_ = now;
  if (healthText && remake) {
    healthText->text = std::to_string(health) + "/" + std::to_string(shownMaxHealth_);
  }
  if (healthSlider) {
    healthSlider->maxValue = static_cast<float>(shownMaxHealth_);
    healthSlider->SetValue(static_cast<float>(health));
  }
  // A maxed price greys the whole button out (it takes no presses); one merely too dear only
  // looks out of reach.
  const bool atBound = priceAtBound();
  const bool dear = !atBound && !affordable();
  Text* price = costText.get();
  if (price && remake) price->text = atBound ? Tr(kMaxedText) : ShortNumber(cost);
  // The price's colour, the button's switch and its picture's tint are this panel's alone: while
  // what they show and the objects they are on stay the same, they already hold it.
  Button* button = upgradeButton.get();
  const bool same = styledOnce_ && dear == styledDear_ && atBound == styledAtBound_ &&
                    styledPrice_ == price && styledButton_ == button;
  if (same) return;
  styledOnce_ = true;
  styledDear_ = dear;
  styledAtBound_ = atBound;
  styledPrice_ = price;
  styledButton_ = button;
  if (price) price->color = dear ? unaffordableCostColor : costColor_;
  if (button) {
    button->interactable = !atBound;
    if (auto* picture = button->gameObject().GetComponent<Image>())
      picture->color = dear ? unaffordableTint : Color::white();
  }
}

void ShieldUpgradeManager::UpgradeButtonClick() {
  if (!CurrencyManager::Instance) return;
  // A price held at the bound is no real price: the shield is as strong as it gets.
  if (priceAtBound()) {
    engine().log.Info("The shield is at its strongest.");
    return;
  }
  // The unit is gone once the battle is lost; coins are not taken for nothing.
  if (!shieldPlayer) return;
  if (CurrencyManager::Instance->currentBalance < cost) {
    Toast::Show(scene(), Tr("You don't have enough coins!"));
    return;
  }
  const int newHealth = BoundedAdd(currentHealth, static_cast<long long>(currentHealth * 0.6));
  engine().log.Info("Upgraded! New Health: " + std::to_string(newHealth) +
                    ", Cost: " + ShortNumber(cost));
  const int price = cost;
  currentHealth = newHealth;
  cost = BoundedMul(cost, costMultiplier);
  shieldPlayer->curHealth = newHealth;
  shieldPlayer->maxHealth = newHealth;
  // Written before the coins are taken: the subtraction's flush takes the shield to the disk
  // with the coins paid for it.
  Prefs& prefs = engine().prefs();
  prefs.SetInt(kHealthKey, currentHealth);
  prefs.SetInt(kCostKey, cost);
  CurrencyManager::Instance->SubtractCurrency(price);

  UpdateUI();  // the new health shows in this frame, under its pop
  StartRoutine(HealthFlash());
  if (upgradeBurstPrefab) {
    GameObject& burst =
        scene().pool().Spawn(*upgradeBurstPrefab, shieldPlayer->transform().position(), 0);
    StartRoutine(BurstFlash(&burst));
  }
}

Routine ShieldUpgradeManager::HealthFlash() {
  const unsigned mine = ++flashSerial_;
  for (float t = 0;; t += engine().time.deltaTime) {
    if (!healthText || flashSerial_ != mine) co_return;
    const float left = std::clamp(1 - t / kFlashSeconds, 0.0f, 1.0f);  // 1 at the upgrade
    const float s = 1 + 0.5f * left * left;
    healthText->transform().localScale = {s, s, 1};
    healthText->color = Mix(healthColor_, kFlashGold, left);
    if (left <= 0) co_return;
    co_await NextFrame();
  }
}

Routine ShieldUpgradeManager::BurstFlash(Ref<GameObject> burst) {
  Ref<SpriteRenderer> look = burst ? burst->GetComponent<SpriteRenderer>() : nullptr;
  const float alpha = look ? look->color.a : 1;
  for (float t = 0; t < kFlashSeconds; t += engine().time.deltaTime) {
    if (!burst) co_return;
    const float done = t / kFlashSeconds;
    const float s = 1 + 1.5f * (1 - (1 - done) * (1 - done));  // fast out, easing to 2.5
    burst->transform().localScale = {s, s, 1};
    if (look) look->color.a = alpha * (1 - done);
    co_await NextFrame();
  }
  if (!burst) co_return;
  // A pooled copy comes back as it went: its next life starts from the template's look.
  burst->transform().localScale = Vector3::one();
  if (look) look->color.a = alpha;
  scene().pool().Despawn(*burst);
}

}  // namespace mf
