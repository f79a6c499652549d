#include "shell/music_manager.hpp"

#include "platform/audio.hpp"
#include "platform/engine.hpp"
#include "platform/slider.hpp"

namespace mf {

void MusicManager::Start() {
  const int setting = engine().prefs().GetInt(MusicPrefKey, 1);
  // The slider can only show on or off; a stored value other than 1 is off, and shows so.
  if (musicToggle) musicToggle->SetValueWithoutNotify(setting == 1 ? 1.0f : 0.0f);
  Apply(setting);
}

void MusicManager::PlayStopMusic() {
  if (!musicToggle) return;
  const int setting = static_cast<int>(musicToggle->value());
  Prefs& prefs = engine().prefs();
  prefs.SetInt(MusicPrefKey, setting);
  // Flushed at once: a switch the player moved is kept even if the game is killed next.
  if (!prefs.Save())
    engine().log.Error("The music setting could not be saved: " + prefs.lastError());
  Apply(setting);
}

void MusicManager::Apply(int setting) {
  if (!audioSource) return;
  if (setting == 1) {
    // Already playing: carry on rather than start the loop over.
    if (!audioSource->isPlaying()) audioSource->Play();
  } else {
    audioSource->Stop();
  }
}

}  // namespace mf
