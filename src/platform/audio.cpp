#include "platform/audio.hpp"

#include <algorithm>

#include "platform/engine.hpp"

namespace mf {

void RecordingAudio::PlayOneShot(const AudioClip& clip, float volume) {
  events.push_back({Event::Kind::OneShot, clip.name, volume, false});
}
int RecordingAudio::StartVoice(const AudioClip& clip, float volume, bool loop) {
  events.push_back({Event::Kind::Start, clip.name, volume, loop});
  return nextVoice_++;
}
void RecordingAudio::StopVoice(int) {
  events.push_back({Event::Kind::Stop, "", 0, false});
}
int RecordingAudio::OneShotCount(const std::string& clip) const {
  return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Event& e) {
    return e.kind == Event::Kind::OneShot && e.clip == clip;
  }));
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::Play() {
  if (!clip) return;
  Stop();
  voice_ = engine().audio().StartVoice(*clip, volume, loop);
  endsAt_ = engine().time.realtimeSinceStartup + clip->length();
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
  return loop || engine().time.realtimeSinceStartup < endsAt_;
}

void AudioSource::OnDestroy() {
  Stop();
}

}  // namespace mf
