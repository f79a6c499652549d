#pragma once
// MusicManager: the background music and its switch. The switch is a 0..1 slider stored
// under "hasMusic" (1 = on; a missing key reads as 1, any other value is off). The music
// follows the switch when the scene starts and whenever the switch moves. A move is saved to
// disk at once (a failed save is logged as an error).
#include "platform/component.hpp"
#include "platform/ref.hpp"

namespace mf {

class AudioSource;
class Slider;

class MusicManager : public Component {
 public:
  /// Plays the music; its clip and looping are set by the scene.
  Ref<AudioSource> audioSource;
  Ref<Slider> musicToggle;
  static constexpr const char* MusicPrefKey = "hasMusic";

  /// Shows the stored switch on the slider and starts or stops the music by it.
  void Start() override;
  /// Bound to the slider's changes: stores the slider's value cut to a whole number, flushes
  /// the store, and starts the music when that is 1, else stops it.
  void PlayStopMusic();

 private:
  void Apply(int setting);
};

}  // namespace mf
