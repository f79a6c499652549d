#pragma once
// Audio models. AudioClip holds samples made by code (on first use, when given a source);
// AudioSource plays a clip, stops it and
// plays one-shots with a volume scale; the AudioDevice behind the engine mixes them. The
// headless device (RecordingAudio) only records what was played, so tests can assert sounds.
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/asset.hpp"
#include "platform/component.hpp"

namespace mf {

class AudioClip : public Asset {
 public:
  /// Samples shared between clips (and engines) that hold the same sound.
  using Samples = std::shared_ptr<const std::vector<float>>;
  /// Makes a clip's samples; called once, the first time they are needed.
  using Source = std::function<Samples()>;

  AudioClip(std::string name, std::vector<float> samples, int sampleRate = 22050)
      : Asset(std::move(name)),
        samples_(std::make_shared<const std::vector<float>>(std::move(samples))),
        sampleRate_(sampleRate) {}
  /// A clip whose samples are made by `source` when first asked for (samples() or length()):
  /// a sound nobody plays costs nothing, which is most sounds in a headless run or a test.
  AudioClip(std::string name, int sampleRate, Source source)
      : Asset(std::move(name)), source_(std::move(source)), sampleRate_(sampleRate) {}
  /// Mono samples in [-1, 1]; valid as long as the clip. The first call makes them, so call it
  /// from the main thread (the devices do, when a clip is first played).
  const std::vector<float>& samples() const;
  int sampleRate() const { return sampleRate_; }
  /// Seconds.
  double length() const { return sampleRate_ > 0 ? double(samples().size()) / sampleRate_ : 0; }

 private:
  mutable Source source_;  // until the samples are made
  mutable Samples samples_;
  int sampleRate_;
};

/// Where sounds go. Voice ids are the device's own; 0 means none.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
  /// Starts a clip on a voice of its own (music, a source's main clip).
  virtual int StartVoice(const AudioClip& clip, float volume, bool loop) = 0;
  virtual void StopVoice(int voice) = 0;
  virtual void SetVoiceVolume(int voice, float volume) = 0;
};

/// The headless device: what was played, in order. It keeps the last kKeptEvents events and
/// counts every one-shot by clip, so a bot playing for hours holds a few hundred kilobytes at
/// most, not a record of every shot.
class RecordingAudio : public AudioDevice {
 public:
  struct Event {
    enum class Kind { OneShot, Start, Stop } kind;
    std::string clip;
    float volume = 0;
    bool loop = false;
  };
  void PlayOneShot(const AudioClip& clip, float volume) override;
  int StartVoice(const AudioClip& clip, float volume, bool loop) override;
  void StopVoice(int voice) override;
  void SetVoiceVolume(int, float) override {}
  /// How many one-shots of the clip named `clip` were played, since the device was made.
  int OneShotCount(const std::string& clip) const;
  /// How many events were recorded since the device was made (kept or not).
  std::size_t recorded() const { return recorded_; }

  static constexpr std::size_t kKeptEvents = 1024;
  /// The last kKeptEvents events, oldest first.
  std::deque<Event> events;

 private:
  void Record(Event event);
  int nextVoice_ = 1;
  std::size_t recorded_ = 0;
  std::map<std::string, int, std::less<>> oneShots_;
};

class AudioSource : public Component {
 public:
  const AudioClip* clip = nullptr;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;

  /// Starts `clip` from the beginning (stopping it first if it was playing).
  void Play();
  void Stop();
  /// Plays `c` once, mixed over whatever plays, at volume × volumeScale.
  void PlayOneShot(const AudioClip& c, float volumeScale = 1);
  /// True while the main clip plays (a looping clip until Stop).
  bool isPlaying() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  int voice_ = 0;
  double endsAt_ = 0;  // real time; for a non-looping clip
};

}  // namespace mf
