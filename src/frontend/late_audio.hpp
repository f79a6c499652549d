#pragma once
// LateAudio: the engine's audio device while the window's sound is still being opened, and
// after. Opening a sound device can take a tenth of a second (longer where there is none and
// every driver is tried), so the window shows its first frame before it opens the mixer.
// Until then voices (music, looping sources) are noted and started on the mixer as soon as it
// is attached; one-shots of that first moment are dropped. Without a mixer it stays silent.
#include <memory>
#include <unordered_map>

#include "frontend/mixer_audio.hpp"
#include "platform/audio.hpp"

namespace mf::frontend {

class LateAudio : public AudioDevice {
 public:
  /// Starts on `mixer` every voice noted so far that is still sounding (loops, and clips not yet
  /// over by `now`, real seconds); from then on everything goes to it. A null mixer keeps the
  /// game silent.
  void Attach(std::unique_ptr<MixerAudio> mixer, double now);
  MixerAudio* mixer() const { return mixer_.get(); }
  /// Voices waiting for the mixer.
  std::size_t pendingCount() const { return pending_.size(); }

  void PlayOneShot(const AudioClip& clip, float volume) override;
  int StartVoice(const AudioClip& clip, float volume, bool loop) override;
  void StopVoice(int voice) override;
  void SetVoiceVolume(int voice, float volume) override;
  /// The real time the voices are measured against until the mixer is attached.
  void SetClock(double now) { now_ = now; }

 private:
  struct Pending {
    const AudioClip* clip;
    float volume;
    bool loop;
    double startedAt;
  };
  std::unique_ptr<MixerAudio> mixer_;
  bool attached_ = false;
  std::unordered_map<int, Pending> pending_;  // our voice id -> what it plays
  std::unordered_map<int, int> voices_;       // our voice id -> the mixer's
  int nextVoice_ = 1;
  double now_ = 0;
};

}  // namespace mf::frontend
