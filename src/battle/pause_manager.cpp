#include "battle/pause_manager.hpp"

#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/scene.hpp"
#include "shell/music_manager.hpp"
#include "shell/sfx_manager.hpp"

namespace mf {

void PauseManager::Start() {
  music_ = scene().FindObjectOfType<MusicManager>();
  sfx_ = SFXManager::Instance;
  returnsSeen_ = engine().returns;
}

void PauseManager::Update() {
  // A player back from elsewhere (a tab shown again) finds the battle waiting for them.
  if (engine().returns != returnsSeen_) {
    returnsSeen_ = engine().returns;
    Pause();
  }
  if (!engine().input.GetKeyDown(KeyCode::P)) return;
  if (paused_) {
    Resume();
  } else {
    Pause();
  }
}

void PauseManager::Pause() {
  if (paused_ || leaving_ || scene().ui().AnyDialogOpen()) return;
  paused_ = true;
  engine().time.paused = true;
  // The switches show what is stored now: the settings' sliders may have moved since.
  if (musicSwitch && music_ && music_->musicToggle)
    musicSwitch->SetValueWithoutNotify(music_->musicToggle->value());
  if (sfxSwitch && sfx_ && sfx_->sfxToggle)
    sfxSwitch->SetValueWithoutNotify(sfx_->sfxToggle->value());
  if (pauseDialog) pauseDialog->Show();
}

void PauseManager::Resume() {
  if (!paused_) return;
  paused_ = false;
  engine().time.paused = false;
  if (pauseDialog) pauseDialog->Hide();
}

void PauseManager::GoToMenu() {
  if (leaving_) return;
  leaving_ = true;
  // The battle stays paused through the rest of this frame; the scene change comes at its end.
  if (std::string why = engine().scenes().LoadScene(menuScene); !why.empty()) {
    engine().log.Error(why);
    leaving_ = false;
  }
}

void PauseManager::OnDestroy() {
  // A pause never outlives its scene: the next one starts with a running clock.
  if (paused_) engine().time.paused = false;
  paused_ = false;
  if (!leaving_) return;
  // The board, built before the battle, has put a carried turret's entry back by now (its
  // OnDestroy runs first): this flush carries it with everything else.
  Prefs& prefs = engine().prefs();
  if (!prefs.Save()) engine().log.Error("the game could not be saved: " + prefs.lastError());
}

void PauseManager::MusicSwitchChanged() {
  if (!musicSwitch || !music_ || !music_->musicToggle) return;
  music_->musicToggle->SetValueWithoutNotify(musicSwitch->value());
  music_->PlayStopMusic();
}

void PauseManager::SFXSwitchChanged() {
  if (!sfxSwitch || !sfx_ || !sfx_->sfxToggle) return;
  sfx_->sfxToggle->SetValueWithoutNotify(sfxSwitch->value());
  sfx_->CheckSFX();
}

}  // namespace mf
