/*
 * Turns the engine's clips and voices into the numbers the page's sound calls take, sending a
 * clip's samples before its first use.
 */
#include "web/web_audio.hpp"

#include "web/browser.hpp"

namespace mf::web {

int WebAudio::ClipId(const AudioClip& clip) {
  // Keyed by the clip's address, not its samples; the first clip gets 1.
  auto [it, added] = clips_.try_emplace(&clip, static_cast<int>(clips_.size()) + 1);
  if (added) {
    mf_js_sound_clip(it->second, clip.samples().data(), static_cast<int>(clip.samples().size()),
                     clip.sampleRate());
  }
  return it->second;
}

void WebAudio::PlayOneShot(const AudioClip& clip, float volume) {
  mf_js_sound_one_shot(ClipId(clip), volume);
}

int WebAudio::StartVoice(const AudioClip& clip, float volume, bool loop) {
  const int voice = nextVoice_++;
  mf_js_sound_start(voice, ClipId(clip), volume, loop ? 1 : 0);
  return voice;
}

void WebAudio::StopVoice(int voice) {
  // StartVoice counts from 1, so 0 or less names no voice and is ignored.
  if (voice > 0) mf_js_sound_stop(voice);
}

void WebAudio::SetVoiceVolume(int voice, float volume) {
  if (voice > 0) mf_js_sound_volume(voice, volume);
}

}  // namespace mf::web
