#pragma once
// Demo: the prize wheel's handler. Its spin control starts the wheel; when the wheel stops,
// the piece's label picks the effect from the reward table (reward_effect.hpp: boxes, the
// turret upgrades, the speed-up; the amount has no effect); any other label: only the log line.
// The result is announced on the wheel: its title says what was won ("You won: Speed Up!") and
// the wheel shows that piece highlighted until the next spin or the next visit; a result that
// comes while the dialog is closed is told in a toast, and a speed-up is always told what it
// does ("Double speed for 10 s!"), since nothing else shows it.
// While the wheel turns the control reads "Spinning" and takes no presses. Closing the wheel's
// dialog mid-spin does not hold the spin up: the handler keeps the wheel turning (unseen and
// silent), and the prize comes when it stops, in the same frame it would with the dialog open.
//
// The spin is free, one at a time: a spin starts a wait of `freeSpinWait` seconds of game time
// before the next. Meanwhile the spin control is greyed and shows the time left ("Next 2:41"),
// the wheel's own button counts down ("WHEEL 2:41", then "FREE SPIN" when a spin is ready) and is
// tinted grey-blue until then, and
// a press on that button shows the time left in a toast instead of opening the wheel. The time
// left is kept in the store under "wheelReadyIn" (whole seconds, rounded up; 0 or missing: a
// spin is ready), written as it changes and when the scene goes, so neither a restart nor a new
// run gives a spin back early.
#include <optional>
#include <string>

#include "platform/audio.hpp"
#include "platform/button.hpp"
#include "platform/catalogue.hpp"
#include "platform/component.hpp"
#include "platform/image.hpp"
#include "platform/prize_wheel.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"
#include "platform/text.hpp"
#include "platform/ui_control.hpp"

namespace mf {

class Demo : public Component {
 public:
  Ref<Button> uiSpinButton;
  Ref<Text> uiSpinButtonText;
  Ref<PrizeWheel> wheel;
  /// Played on the wheel's AudioSource each time a piece passes the pointer, while "hasSFX"
  /// reads 1.
  const AudioClip* tickSFX = nullptr;
  /// The wheel's dialog, opened by OpenWheel (optional).
  Ref<Dialog> wheelDialog;
  /// The caption of the button that opens the wheel (optional): the countdown.
  Ref<Text> wheelButtonText;
  /// The picture of the button that opens the wheel (optional): tinted waitingTint while the
  /// next free spin is not ready, so that a waiting wheel does not look like a free one.
  Ref<Image> wheelButtonImage;
  Color waitingTint{0.55f, 0.58f, 0.68f, 1};
  /// The wheel's title (optional): `kTitle` on each visit, then what the spin won.
  Ref<Text> wheelTitle;
  static constexpr const char* kTitle = TrMark("PRIZE WHEEL");

  /// Game seconds from one free spin to the next.
  float freeSpinWait = 180;
  static constexpr const char* kReadyInKey = "wheelReadyIn";

  /// Before the first frame: the spin control's press action, the wheel's tick sound and the
  /// stored wait.
  void Start() override;
  /// Counts the wait down, shows it, and keeps a spinning wheel turning while its dialog is
  /// closed (a hidden wheel has no update of its own).
  void Update() override;
  /// The scene goes: the wait left is stored.
  void OnDestroy() override;

  /// The wheel's button: opens the dialog afresh (title, no piece highlighted) when a spin is
  /// ready, else tells in a toast when the next one will be ("Next free spin in 2:41").
  void OpenWheel();
  /// The spin action: control to "Spinning" and not interactive, then the wheel spins and
  /// calls OnSpinEnd when it stops. Ignored while the wheel turns or a spin is not ready.
  void Spin();
  /// The result action: logs the piece, applies its effect, announces it, makes the control
  /// ready ("Spin") when a spin is, else greyed with the wait.
  void OnSpinEnd(const WheelPiece& piece);
  /// SpeedUpFor on the wheel, as DropRewardManager::SpeedUp: the scale for `duration` s of
  /// real time, then 1.
  Routine SpeedUp(float newTimeScale, float duration);

  /// Game seconds until the next free spin; 0 when one is ready.
  double readyIn() const { return readyIn_; }
  bool spinReady() const { return readyIn_ <= 0; }
  /// "m:ss" of a whole number of seconds, rounded up: 161.2 -> "2:42".
  static std::string Clock(double seconds);

 private:
  void PlayTick();
  void ShowState();
  void StoreWait();

  // What the two texts last showed; none before the first showing.
  struct Shown {
    bool spinning = false;
    bool ready = false;
    long long second = 0;  // the wait shown, in whole seconds rounded up as Clock shows it
    bool operator==(const Shown&) const = default;
  };

  double readyIn_ = 0;
  int storedWait_ = -1;  // the whole seconds last written to the store
  std::optional<Shown> shown_;
};

}  // namespace mf
