#pragma once
// Demo: the prize wheel's handler. Its spin control starts the wheel; when the wheel stops,
// the piece's label picks the effect (exact, case-sensitive; the amount has no effect):
//   "x1 Reward Box", "x2 Reward Box", "x4 Reward Box": that many boxes on the board;
//   "Upgrade Fire Rate", "Damage Upgrade": every Player present (reward.hpp);
//   "Speed Up": double speed for 10 s of real time;
//   any other label: only the log line.
// While the wheel turns the control reads "Spinning" and takes no presses. Closing the wheel's
// dialog mid-spin does not hold the spin up: the handler keeps the wheel turning (unseen and
// silent), and the prize comes when it stops, in the same frame it would with the dialog open.
#include "platform/audio.hpp"
#include "platform/button.hpp"
#include "platform/component.hpp"
#include "platform/prize_wheel.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"
#include "platform/text.hpp"

namespace mf {

class Demo : public Component {
 public:
  Ref<Button> uiSpinButton;
  Ref<Text> uiSpinButtonText;
  Ref<PrizeWheel> wheel;
  /// Played on the wheel's AudioSource each time a piece passes the pointer, while "hasSFX"
  /// reads 1.
  const AudioClip* tickSFX = nullptr;

  static constexpr float kSpeedUpScale = 2;
  static constexpr float kSpeedUpSeconds = 10;

  /// Before the first frame: the spin control's press action and the wheel's tick sound.
  void Start() override;
  /// Keeps a spinning wheel turning while its dialog is closed (a hidden wheel has no frame
  /// step of its own).
  void Update() override;
  /// The spin action: control to "Spinning" and not interactive, then the wheel spins and
  /// calls OnSpinEnd when it stops.
  void Spin();
  /// The result action: logs the piece, applies its effect, makes the control ready ("Spin").
  void OnSpinEnd(const WheelPiece& piece);
  /// As DropRewardManager::SpeedUp: the scale for `duration` s of real time, then 1.
  Routine SpeedUp(float newTimeScale, float duration);

 private:
  void PlayTick();
  void SetReady(bool ready);
};

}  // namespace mf
