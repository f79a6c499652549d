/*
 * Starts and stops a source's main clip through the engine's device; the recording device logs
 * such requests without sounding them. A source holds one voice id, which Play replaces only after
 * stopping the old voice. Clip samples are made on first use.
 */
#include "platform/audio.hpp"

#include "platform/engine.hpp"

namespace mf {

void RecordingAudio::Record(Event event) {
  // Counted first, since the move below takes event.clip away.
  if (event.kind == Event::Kind::OneShot) ++oneShots_[event.clip];
  ++recorded_;
  events.push_back(std::move(event));
  if (events.size() > kKeptEvents) events.pop_front();
}
void RecordingAudio::PlayOneShot(const AudioClip& clip, float volume) {
  Record({Event::Kind::OneShot, clip.name, volume, false});
}
int RecordingAudio::StartVoice(const AudioClip& clip, float volume, bool loop) {
  Record({Event::Kind::Start, clip.name, volume, loop});
  return nextVoice_++;
}
void RecordingAudio::StopVoice(int) {
  Record({Event::Kind::Stop, "", 0, false});
}
int RecordingAudio::OneShotCount(const std::string& clip) const {
  const auto it = oneShots_.find(clip);
  return it == oneShots_.end() ? 0 : it->second;
}

const std::vector<float>& AudioClip::samples() const {
  if (!samples_) {
    if (source_) samples_ = source_();
    source_ = nullptr;
    // A missing source or a null result becomes an empty clip, so the reference returned below is
    // valid.
    if (!samples_) samples_ = std::make_shared<const std::vector<float>>();
  }
  return *samples_;
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::Play() {
  if (!clip) return;
  Stop();
  voice_ = engine().audio().StartVoice(*clip, volume, loop);
  // A loop never ends, and needs no length: its samples wait until a device wants them.
  if (!loop) endsAt_ = engine().time.realtimeSinceStartup + clip->length();
}

void AudioSource::Stop() {
  if (voice_) engine().audio().StopVoice(voice_);
  voice_ = 0;
}

void AudioSource::PlayOneShot(const AudioClip& c, float volumeScale) {
  engine().audio().PlayOneShot(c, volume * volumeScale);
}

bool AudioSource::isPlaying() const {
  if (!voice_) return false;
  // voice_ stays set after a clip runs out, so the clock decides: 2 s started at 10 ends at 12.
  return loop || engine().time.realtimeSinceStartup < endsAt_;
}

void AudioSource::OnDestroy() {
  Stop();
}

}  // namespace mf
