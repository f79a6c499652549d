#include "frontend/mixer_audio.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/log.hpp"

#ifdef __linux__
#include <dlfcn.h>
#endif

namespace mf::frontend {

namespace {

#ifdef __linux__
void IgnoreAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// Where there is no sound card, ALSA writes a dozen lines of its own to standard error while
// SDL looks for one; the game's single "No audio device" line says all a player needs. ALSA
// is reached through dlopen (SDL loads it the same way), and stays loaded so the quiet
// handler is still in place when SDL opens it.
void QuietenAlsa() {
#ifdef __linux__
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return true;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
      set(IgnoreAlsa);
    return true;
  }();
  (void)done;
#endif
}

int MixVolume(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<MixerAudio> OpenMixerAudio(Log& log) {
  SDL_SetHint(SDL_HINT_APP_NAME, "Mergefort");  // how sound servers list the game
  QuietenAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.Info(std::string("No audio device (") + SDL_GetError() +
             "); the game plays without sound.");
    return nullptr;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    log.Info(std::string("No audio device (") + Mix_GetError() +
             "); the game plays without sound.");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  Mix_AllocateChannels(MixerAudio::kChannels);
  return std::make_unique<MixerAudio>(MixerAudio::Key{}, frequency, format, channels);
}

MixerAudio::MixerAudio(Key, int frequency, Uint16 format, int channels)
    : frequency_(frequency), format_(format), channels_(channels), owner_(kChannels, 0) {}

MixerAudio::~MixerAudio() {
  Mix_HaltChannel(-1);
  for (auto& [clip, converted] : chunks_) Mix_FreeChunk(converted.chunk);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::ChunkOf(const AudioClip& clip) {
  auto it = chunks_.find(&clip);
  if (it != chunks_.end()) return it->second.chunk;
  Converted& c = chunks_[&clip];
  const std::vector<float>& samples = clip.samples();
  if (samples.empty() || clip.sampleRate() <= 0) return nullptr;
  SDL_AudioStream* stream =
      SDL_NewAudioStream(AUDIO_F32SYS, 1, clip.sampleRate(), format_, channels_, frequency_);
  if (!stream) return nullptr;
  std::vector<float> clean(samples.size());
  std::transform(samples.begin(), samples.end(), clean.begin(),
                 [](float s) { return std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f; });
  SDL_AudioStreamPut(stream, clean.data(), static_cast<int>(clean.size() * sizeof(float)));
  SDL_AudioStreamFlush(stream);
  c.data.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
  const int got = SDL_AudioStreamGet(stream, c.data.data(), static_cast<int>(c.data.size()));
  SDL_FreeAudioStream(stream);
  c.data.resize(static_cast<std::size_t>(std::max(got, 0)));
  if (c.data.empty()) return nullptr;
  c.chunk = Mix_QuickLoad_RAW(c.data.data(), static_cast<Uint32>(c.data.size()));
  return c.chunk;
}

int MixerAudio::Play(const AudioClip& clip, float volume, int loops, int owner) {
  Mix_Chunk* chunk = ChunkOf(clip);
  if (!chunk) return -1;
  // Channel -1: the first free one; when every channel is busy the sound is dropped.
  const int channel = Mix_PlayChannel(-1, chunk, loops);
  if (channel < 0 || channel >= static_cast<int>(owner_.size())) return -1;
  Mix_Volume(channel, MixVolume(volume));
  owner_[channel] = owner;
  return channel;
}

void MixerAudio::PlayOneShot(const AudioClip& clip, float volume) {
  Play(clip, volume, 0, 0);
}

int MixerAudio::StartVoice(const AudioClip& clip, float volume, bool loop) {
  const int id = nextVoice_++;
  const int channel = Play(clip, volume, loop ? -1 : 0, id);
  if (channel >= 0) voices_[id] = channel;
  return id;
}

void MixerAudio::StopVoice(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // A voice that ended by itself may have handed its channel to another sound since.
  if (owner_[it->second] == voice) {
    Mix_HaltChannel(it->second);
    owner_[it->second] = 0;
  }
  voices_.erase(it);
}

void MixerAudio::SetVoiceVolume(int voice, float volume) {
  auto it = voices_.find(voice);
  if (it != voices_.end() && owner_[it->second] == voice) Mix_Volume(it->second, MixVolume(volume));
}

void MixerAudio::Pause() {
  Mix_Pause(-1);
}
void MixerAudio::Resume() {
  Mix_Resume(-1);
}

int MixerAudio::playingCount() const {
  return Mix_Playing(-1);
}

}  // namespace mf::frontend
