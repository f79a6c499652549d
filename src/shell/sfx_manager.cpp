/*
 * Keeps the sound-effect switch in the prefs store and plays clips through one audio source. The
 * switch isn't cached: CheckSFX writes it to the store, and EffectsOn reads it back before a clip
 * plays.
 */
#include "shell/sfx_manager.hpp"

#include "platform/audio.hpp"
#include "platform/engine.hpp"
#include "platform/slider.hpp"

namespace mf {

void SFXManager::Awake() {
  Instance = this;
}

void SFXManager::Start() {
  if (sfxToggle) sfxToggle->SetValueWithoutNotify(SoundEffectsOn() ? 1.0f : 0.0f);
}

void SFXManager::CheckSFX() {
  if (!sfxToggle) return;
  Prefs& prefs = engine().prefs();
  // A slider resting between its ends, say at 0.5, is stored as 0.
  prefs.SetInt(SFXPrefKey, sfxToggle->value() == 1.0f ? 1 : 0);
  // Flushed at once, as the music switch is.
  if (!prefs.Save()) {
    engine().log.Error("The sound-effect setting could not be saved: " + prefs.lastError());
  }
}

bool SFXManager::EffectsOn(Engine& engine) {
  return engine.prefs().GetInt(SFXPrefKey, 1) == 1;
}

bool SFXManager::SoundEffectsOn() const {
  return EffectsOn(engine());
}

void SFXManager::PlayPurchaseClip() {
  if (!SoundEffectsOn() || !audioSource || !PurchaseClip) return;
  audioSource->PlayOneShot(*PurchaseClip, 1.0f);
}

void SFXManager::PlayMonsterVoiceClip() {
  if (!SoundEffectsOn() || MonsterVoices.empty() || !audioSource) return;
  const int index = engine().random.Range(static_cast<int>(MonsterVoices.size()));
  // A null entry can be drawn like the others, and that death is then silent.
  if (const AudioClip* clip = MonsterVoices[static_cast<std::size_t>(index)]) {
    audioSource->PlayOneShot(*clip, 0.5f);
  }
}

}  // namespace mf
