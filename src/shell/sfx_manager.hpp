#pragma once
// SFXManager: the sound-effect switch and the board's and enemies' sound effects. The switch
// is a 0..1 slider stored under "hasSFX" (1 = on; a missing key reads as 1, any other value is
// off). Every effect reads the store at the moment it would play, so a change of the switch
// counts from the very next sound. A move of the switch is saved to disk at once.
#include <vector>

#include "platform/component.hpp"
#include "platform/ref.hpp"

namespace mf {

class AudioClip;
class AudioSource;
class Engine;
class Slider;

class SFXManager : public Component {
 public:
  /// Plays this component's effects, each as a one-shot.
  Ref<AudioSource> audioSource;
  const AudioClip* PurchaseClip = nullptr;
  /// One of them plays when an enemy dies.
  std::vector<const AudioClip*> MonsterVoices;
  /// The live instance, set when it is created.
  static inline Ref<SFXManager> Instance;
  Ref<Slider> sfxToggle;
  static constexpr const char* SFXPrefKey = "hasSFX";

  void Awake() override;
  /// Shows the stored switch on the slider.
  void Start() override;
  /// Bound to the slider's changes: stores 1 when its value is exactly 1, else 0, and flushes
  /// the store (a failed save is logged as an error).
  void CheckSFX();
  /// After a purchase: the purchase sound at full volume, when effects are on.
  void PlayPurchaseClip();
  /// When an enemy dies: one of MonsterVoices at random, at half volume, when effects are on.
  /// An empty list is silent.
  void PlayMonsterVoiceClip();

  /// True when the stored switch reads exactly 1 (a missing key counts as 1). Every sound in
  /// the game asks this at the moment it would play, with or without an SFXManager in the scene.
  static bool EffectsOn(Engine& engine);
  /// EffectsOn for this component's engine.
  bool SoundEffectsOn() const;
};

}  // namespace mf
