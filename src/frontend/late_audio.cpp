/*
 * Hands out its own voice ids and maps them to the mixer's, so an id given before Attach still
 * works after it. Each voice is either pending or mapped, and stop and volume calls look in both
 * tables.
 */
#include "frontend/late_audio.hpp"

namespace mf::frontend {

void LateAudio::Attach(std::unique_ptr<MixerAudio> mixer, double now) {
  mixer_ = std::move(mixer);
  attached_ = true;
  if (mixer_) {
    // A one-shot voice of 2 s noted at 10 s starts if attached at 11 s, and is dropped at 12.5 s.
    for (const auto& [id, p] : pending_) {
      // Voices are started from their beginning: a few frames late beats never.
      if (p.loop || now - p.startedAt < p.clip->length())
        voices_[id] = mixer_->StartVoice(*p.clip, p.volume, p.loop);
    }
  }
  pending_.clear();
}

void LateAudio::PlayOneShot(const AudioClip& clip, float volume) {
  if (mixer_) mixer_->PlayOneShot(clip, volume);
}

int LateAudio::StartVoice(const AudioClip& clip, float volume, bool loop) {
  const int id = nextVoice_++;
  if (mixer_) {
    voices_[id] = mixer_->StartVoice(clip, volume, loop);
  } else if (!attached_) {
    // Keeps only the clip's address, so the clip must live until Attach.
    pending_[id] = {&clip, volume, loop, now_};
  }
  return id;
}

void LateAudio::StopVoice(int voice) {
  pending_.erase(voice);
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  if (mixer_) mixer_->StopVoice(it->second);
  voices_.erase(it);
}

void LateAudio::SetVoiceVolume(int voice, float volume) {
  if (auto p = pending_.find(voice); p != pending_.end()) p->second.volume = volume;
  if (auto it = voices_.find(voice); it != voices_.end() && mixer_)
    mixer_->SetVoiceVolume(it->second, volume);
}

}  // namespace mf::frontend
