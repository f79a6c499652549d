#pragma once
// PauseManager: the battle's pause. The HUD's pause control and the P key open pauseDialog and
// stop the game's clock (Time::paused): no enemy walks, nothing spawns, no wait in game or real
// seconds goes on (a speed-up's count holds too), while the dialog's controls still answer.
// The dialog resumes (its resume control, P again, or Escape, which otherwise quits), carries
// the two sound switches (the same stored switches as the settings' sliders, through the
// scene's MusicManager and SFXManager) and can go to the menu. Resuming leaves the time scale
// as it was (1, or 2 during a speed-up).
//
// The game does not pause while another dialog is open: dialogs are modal, and the one made
// later would take the presses meant for this one's controls.
#include <string>

#include "platform/component.hpp"
#include "platform/ref.hpp"
#include "platform/slider.hpp"
#include "platform/ui_control.hpp"

namespace mf {

class MusicManager;
class SFXManager;

class PauseManager : public Component {
 public:
  Ref<Dialog> pauseDialog;
  /// The dialog's own switches, 0..1: they show and set the stored sound switches.
  Ref<Slider> musicSwitch;
  Ref<Slider> sfxSwitch;
  /// Where the dialog's menu control goes.
  std::string menuScene = "Menu";

  /// Finds the scene's music and sound-effect managers (built after the battle).
  void Start() override;
  /// P pauses and resumes; a return to a game out of sight (Engine::returns) pauses.
  void Update() override;
  /// The pause ends with its scene; after the menu control, the store is written out.
  void OnDestroy() override;

  bool isPaused() const { return paused_; }
  /// Stops the clock and opens the dialog (not while another dialog is open).
  void Pause();
  /// Closes the dialog and lets the clock run again.
  void Resume();
  /// Loads menuScene as a scene change does (a carried turret goes back to its slot) and writes
  /// the store out as the battle goes.
  void GoToMenu();
  /// Bound to the dialog's switches' changes.
  void MusicSwitchChanged();
  void SFXSwitchChanged();

 private:
  Ref<MusicManager> music_;
  Ref<SFXManager> sfx_;
  bool paused_ = false;
  bool leaving_ = false;
  unsigned returnsSeen_ = 0;  // Engine::returns when last looked at
};

}  // namespace mf
