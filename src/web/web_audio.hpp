#pragma once
// WebAudio: the engine's audio device in the browser. Clips go to the page once (their samples
// become Web Audio buffers) and play there; the page opens its audio context at the first touch
// or key, as browsers require, and starts the looping voices asked for before then. One-shots
// asked for before that touch are not heard. The game decides whether a sound plays at all (the
// sound switch), at the moment it plays; this device plays what it is given.
#include <unordered_map>

#include "platform/audio.hpp"

namespace mf::web {

class WebAudio : public AudioDevice {
 public:
  void PlayOneShot(const AudioClip& clip, float volume) override;
  int StartVoice(const AudioClip& clip, float volume, bool loop) override;
  void StopVoice(int voice) override;
  void SetVoiceVolume(int voice, float volume) override;

 private:
  /// The page's number for `clip`, sending its samples the first time.
  int ClipId(const AudioClip& clip);

  std::unordered_map<const AudioClip*, int> clips_;
  int nextVoice_ = 1;
};

}  // namespace mf::web
