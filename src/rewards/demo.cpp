/*
 * Runs the free-spin cycle of a prize wheel around one countdown, readyIn_. Start restores it from
 * the store and hooks up the button and the tick; Update lowers it and refreshes the display each
 * frame; Spin resets it and hands the wheel the callback that leads to OnSpinEnd. StoreWait and
 * ShowState both compare with what they last wrote, so calling them often is cheap.
 */
#include "rewards/demo.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/catalogue.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/toast.hpp"
#include "rewards/reward_effect.hpp"
#include "rewards/speed_up.hpp"
#include "shell/sfx_manager.hpp"

namespace mf {

namespace {
// The shortest decimal text that reads back as the same float: 12.5 -> "12.5", 10 -> "10".
std::string DecimalText(float value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}
}  // namespace

std::string Demo::Clock(double seconds) {
  // Rounding up comes before the split into minutes, so 119.5 gives 120 and "2:00", not "1:60".
  const long long whole = static_cast<long long>(std::ceil(std::max(0.0, seconds)));
  const long long s = whole % 60;
  return std::to_string(whole / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void Demo::Start() {
  // A stored wait longer than a whole one (an older save, a hand-edited store) is cut to it.
  const int stored = engine().prefs().GetInt(kReadyInKey, 0);
  // A negative stored value becomes 0, a spin that is ready. freeSpinWait must not be negative,
  // since std::clamp needs its low bound no higher than its high one.
  readyIn_ = std::clamp(static_cast<double>(stored), 0.0, static_cast<double>(freeSpinWait));
  // Holds the value before the clamp, so StoreWait writes only if the clamp changed it: with a
  // wait of 180, a stored 500 is rewritten as 180 and a stored 90 is left alone.
  storedWait_ = stored;
  StoreWait();
  ShowState();
  // The callbacks hold a Ref and test it when called, instead of a bare pointer, because the
  // button and the wheel keep them beyond this call.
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
  if (readyIn_ > 0) {
    readyIn_ = std::max(0.0, readyIn_ - engine().time.deltaTime);
    StoreWait();
  }
  ShowState();
}

void Demo::OnDestroy() {
  StoreWait();
}

void Demo::StoreWait() {
  // Rounding up keeps a last 0.3 s stored as 1, not as 0, which would read as ready. It also
  // limits the countdown's writes to changes of the whole second.
  const int whole = static_cast<int>(std::ceil(readyIn_));
  if (whole == storedWait_) return;
  storedWait_ = whole;
  engine().prefs().SetInt(kReadyInKey, whole);
}

void Demo::ShowState() {
  const bool spinning = wheel && wheel->isSpinning();
  // Set on every call, ahead of the early return below; the texts and the tint wait for a change
  // of state.
  if (uiSpinButton) uiSpinButton->interactable = !spinning && spinReady();
  // The texts change only with the spinning state, the ready state and the second shown:
  // made again only then, not on every frame.
  const Shown now{spinning, spinReady(), static_cast<long long>(std::ceil(readyIn_))};
  if (shown_ && *shown_ == now) return;
  shown_ = now;
  if (uiSpinButtonText) {
    // Spinning is tested first because the wait already runs while the wheel turns.
    uiSpinButtonText->text = spinning      ? Tr("Spinning")
                             : spinReady() ? Tr("Spin")
                                           : Format(Tr("Next {0}"), Clock(readyIn_));
  }
  if (wheelButtonText)
    wheelButtonText->text =
        spinReady() ? Tr("FREE SPIN") : Format(Tr("WHEEL {0}"), Clock(readyIn_));
  if (wheelButtonImage) wheelButtonImage->color = spinReady() ? Color::white() : waitingTint;
}

void Demo::OpenWheel() {
  if (!spinReady()) {
    Toast::Show(scene(), Format(Tr("Next free spin in {0}"), Clock(readyIn_)));
    return;
  }
  if (wheelTitle) wheelTitle->text = Tr(kTitle);
  if (wheel) wheel->highlightedPiece = -1;
  if (wheelDialog) wheelDialog->Show();
}

void Demo::Spin() {
  // The control is greyed while the wheel turns or waits, but a press can also come from code.
  if (!wheel || wheel->isSpinning() || !spinReady()) return;
  // Checked before the wait starts, so an empty wheel does not use up the free spin.
  if (wheel->pieces.empty()) {
    engine().log.Error("Demo: the prize wheel has no pieces");
    return;
  }
  // The wait starts with the press, not when the wheel stops, and is stored at once, so leaving
  // mid-spin does not give the spin back.
  readyIn_ = freeSpinWait;
  StoreWait();
  Ref<Demo> self(this);
  // Set before the wheel starts, so the handler is in place whenever the spin ends.
  wheel->onSpinEnd = [self](const WheelPiece& piece) {
    if (self) self->OnSpinEnd(piece);
  };
  wheel->Spin();
  ShowState();
}

void Demo::OnSpinEnd(const WheelPiece& piece) {
  engine().log.Info(" <b>Index:</b> " + std::to_string(piece.index) + "           <b>Label:</b> " +
                    piece.label + "\n <b>Amount:</b> " + std::to_string(piece.amount) +
                    "      <b>Chance:</b> " + DecimalText(piece.chance) + "%");
  const RewardEffect* effect = FindRewardEffect(piece.label, RewardGiver::Wheel);
  // Stays empty when the label has no effect or the effect has no text of its own; the choice of
  // toast below depends on that.
  const std::string own = effect ? ApplyRewardEffect(*effect, *this) : std::string();
  const std::string won = Format(Tr("You won: {0}!"), Tr(piece.label));
  if (wheelTitle) wheelTitle->text = won;
  const bool seen = wheelDialog && wheelDialog->shown();
  // At most one toast per result: the effect's own text wins, even with the dialog open, and the
  // general line appears only if the title could not be seen.
  if (!own.empty()) {
    Toast::Show(scene(), own);
  } else if (!seen) {
    Toast::Show(scene(), won);
  }
  ShowState();
}

Routine Demo::SpeedUp(float newTimeScale, float duration) {
  return SpeedUpFor(engine(), newTimeScale, duration);
}

void Demo::PlayTick() {
  // The setting is read at each tick, so switching effects off mid-spin silences the following
  // ticks.
  if (!tickSFX || !wheel || !SFXManager::EffectsOn(engine())) return;
  if (auto* source = wheel->gameObject().GetComponent<AudioSource>()) source->PlayOneShot(*tickSFX);
}

}  // namespace mf
