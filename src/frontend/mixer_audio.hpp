#pragma once
// MixerAudio: the engine's sounds through SDL2_mixer. Clips (mono float samples at their own
// rate) are converted once to the device's format and kept for as long as the device; one-shots
// take any free mixer channel, voices (music, a source's looping clip) keep theirs until stopped.
//
// OpenMixerAudio is the way in: it returns nullptr, after one information line in the log, when
// there is no audio device (no sound card, no sound server, a bad SDL_AUDIODRIVER), and the game
// keeps the silent recording device.
#include <SDL2/SDL_mixer.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio.hpp"

namespace mf {
class Log;
}

namespace mf::frontend {

class MixerAudio : public AudioDevice {
  struct Key {};  // only OpenMixerAudio opens the device

 public:
  static constexpr int kChannels = 32;

  MixerAudio(Key, int frequency, Uint16 format, int channels);
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;
  /// Halts every sound and closes the device.
  ~MixerAudio() override;

  void PlayOneShot(const AudioClip& clip, float volume) override;
  int StartVoice(const AudioClip& clip, float volume, bool loop) override;
  void StopVoice(int voice) override;
  void SetVoiceVolume(int voice, float volume) override;

  /// Holds every sound (the window is in the background) and lets it go on.
  void Pause();
  void Resume();

  /// Voices started and not yet stopped (a voice that ended by itself still counts).
  std::size_t voiceCount() const { return voices_.size(); }
  /// Channels playing now.
  int playingCount() const;

 private:
  friend std::unique_ptr<MixerAudio> OpenMixerAudio(Log& log);
  /// The clip in the device's format, converted on first use; nullptr for an empty clip.
  Mix_Chunk* ChunkOf(const AudioClip& clip);
  int Play(const AudioClip& clip, float volume, int loops, int owner);

  struct Converted {
    std::vector<Uint8> data;  // Mix_QuickLoad_RAW does not copy: the bytes live here
    Mix_Chunk* chunk = nullptr;
  };
  int frequency_;
  Uint16 format_;
  int channels_;
  std::unordered_map<const AudioClip*, Converted> chunks_;
  std::unordered_map<int, int> voices_;  // voice id -> channel
  std::vector<int> owner_;  // channel -> voice id that played last on it (0: a one-shot)
  int nextVoice_ = 1;
};

/// The mixer on the system's audio device, or nullptr (logged) when there is none.
std::unique_ptr<MixerAudio> OpenMixerAudio(Log& log);

}  // namespace mf::frontend
