#include "rewards/demo.hpp"

#include <charconv>
#include <string>

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "rewards/free_reward_manager.hpp"
#include "rewards/reward.hpp"

namespace mf {

namespace {
// The shortest decimal text that reads back as the same float: 12.5 -> "12.5", 10 -> "10".
std::string DecimalText(float value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}
}  // namespace

void Demo::Start() {
  Ref<Demo> self(this);
  if (uiSpinButton)
    uiSpinButton->AddListener([self] {
      if (self) self->Spin();
    });
  if (wheel)
    wheel->onTick = [self] {
      if (self) self->PlayTick();
    };
}

void Demo::Update() {
  if (wheel && wheel->isSpinning()) wheel->Advance();
}

void Demo::Spin() {
  // The control is greyed while the wheel turns, but a press can also come from code.
  if (!wheel || wheel->isSpinning()) return;
  if (wheel->pieces.empty()) {
    engine().log.Error("Demo: the prize wheel has no pieces");
    return;
  }
  SetReady(false);
  Ref<Demo> self(this);
  wheel->onSpinEnd = [self](const WheelPiece& piece) {
    if (self) self->OnSpinEnd(piece);
  };
  wheel->Spin();
}

void Demo::OnSpinEnd(const WheelPiece& piece) {
  engine().log.Info(" <b>Index:</b> " + std::to_string(piece.index) + "           <b>Label:</b> " +
                    piece.label + "\n <b>Amount:</b> " + std::to_string(piece.amount) +
                    "      <b>Chance:</b> " + DecimalText(piece.chance) + "%");
  const std::string& label = piece.label;
  if (label == "x1 Reward Box") {
    FreeRewardManager::PlaceRewardBoxes(engine(), 1);
  } else if (label == "Upgrade Fire Rate") {
    UpgradeFireRate(scene());
  } else if (label == "Damage Upgrade") {
    UpgradeDamage(scene());
  } else if (label == "x2 Reward Box") {
    FreeRewardManager::PlaceRewardBoxes(engine(), 2);
  } else if (label == "Speed Up") {
    StartRoutine(SpeedUp(kSpeedUpScale, kSpeedUpSeconds));
  } else if (label == "x4 Reward Box") {
    FreeRewardManager::PlaceRewardBoxes(engine(), 4);
  }
  SetReady(true);
}

Routine Demo::SpeedUp(float newTimeScale, float duration) {
  engine().time.timeScale = newTimeScale;
  co_await RealSeconds(duration);
  engine().time.timeScale = 1;
}

void Demo::SetReady(bool ready) {
  if (uiSpinButton) uiSpinButton->interactable = ready;
  if (uiSpinButtonText) uiSpinButtonText->text = ready ? "Spin" : "Spinning";
}

void Demo::PlayTick() {
  if (!tickSFX || !wheel || engine().prefs().GetInt("hasSFX", 1) != 1) return;
  if (auto* source = wheel->gameObject().GetComponent<AudioSource>()) source->PlayOneShot(*tickSFX);
}

}  // namespace mf
