// SDL2_mixer, opened on first use (lazy_library.hpp says why). Each function the game calls is
// defined here with the header's prototype, so the compiler holds it to the library's.
#include <SDL2/SDL_mixer.h>

#include "frontend/lazy_library.hpp"

namespace {
mf::frontend::LazyLibrary& Mixer() {
  static mf::frontend::LazyLibrary library("libSDL2_mixer-2.0.so.0");
  return library;
}
}  // namespace

extern "C" {

// Without the library there is no audio device: the game then runs silently, as without one.
int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
  static const auto real = Mixer().Find<decltype(Mix_OpenAudio)>("Mix_OpenAudio");
  return real ? real(frequency, format, channels, chunksize) : Mixer().Failed(-1);
}

void Mix_CloseAudio(void) {
  static const auto real = Mixer().Find<decltype(Mix_CloseAudio)>("Mix_CloseAudio");
  if (real) real();
}

int Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
  static const auto real = Mixer().Find<decltype(Mix_QuerySpec)>("Mix_QuerySpec");
  return real ? real(frequency, format, channels) : Mixer().Failed(0);
}

int Mix_AllocateChannels(int numchans) {
  static const auto real = Mixer().Find<decltype(Mix_AllocateChannels)>("Mix_AllocateChannels");
  return real ? real(numchans) : 0;
}

Mix_Chunk* Mix_QuickLoad_RAW(Uint8* mem, Uint32 len) {
  static const auto real = Mixer().Find<decltype(Mix_QuickLoad_RAW)>("Mix_QuickLoad_RAW");
  return real ? real(mem, len) : Mixer().Failed<Mix_Chunk*>(nullptr);
}

void Mix_FreeChunk(Mix_Chunk* chunk) {
  static const auto real = Mixer().Find<decltype(Mix_FreeChunk)>("Mix_FreeChunk");
  if (real) real(chunk);
}

#ifdef Mix_PlayChannel
// Older headers make Mix_PlayChannel a macro over the timed call.
int Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) {
  static const auto real = Mixer().Find<decltype(Mix_PlayChannelTimed)>("Mix_PlayChannelTimed");
  return real ? real(channel, chunk, loops, ticks) : Mixer().Failed(-1);
}
#else
int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
  static const auto real = Mixer().Find<decltype(Mix_PlayChannel)>("Mix_PlayChannel");
  return real ? real(channel, chunk, loops) : Mixer().Failed(-1);
}
#endif

int Mix_HaltChannel(int channel) {
  static const auto real = Mixer().Find<decltype(Mix_HaltChannel)>("Mix_HaltChannel");
  return real ? real(channel) : 0;
}

int Mix_Volume(int channel, int volume) {
  static const auto real = Mixer().Find<decltype(Mix_Volume)>("Mix_Volume");
  return real ? real(channel, volume) : 0;
}

void Mix_Pause(int channel) {
  static const auto real = Mixer().Find<decltype(Mix_Pause)>("Mix_Pause");
  if (real) real(channel);
}

void Mix_Resume(int channel) {
  static const auto real = Mixer().Find<decltype(Mix_Resume)>("Mix_Resume");
  if (real) real(channel);
}

int Mix_Playing(int channel) {
  static const auto real = Mixer().Find<decltype(Mix_Playing)>("Mix_Playing");
  return real ? real(channel) : 0;
}

}  // extern "C"
