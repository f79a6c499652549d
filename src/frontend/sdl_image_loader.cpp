// SDL2_image, opened on first use (lazy_library.hpp says why). Each function the game calls is
// defined here with the header's prototype, so the compiler holds it to the library's.
#include <SDL2/SDL_image.h>

#include "frontend/lazy_library.hpp"

namespace {
mf::frontend::LazyLibrary& Image() {
  static mf::frontend::LazyLibrary library("libSDL2_image-2.0.so.0");
  return library;
}
}  // namespace

extern "C" {

SDL_Surface* IMG_LoadSizedSVG_RW(SDL_RWops* src, int width, int height) {
  static const auto real = Image().Find<decltype(IMG_LoadSizedSVG_RW)>("IMG_LoadSizedSVG_RW");
  return real ? real(src, width, height) : Image().Failed<SDL_Surface*>(nullptr);
}

// Reads any picture file; the tests read back the PNG files the game writes.
SDL_Surface* IMG_Load(const char* file) {
  static const auto real = Image().Find<decltype(IMG_Load)>("IMG_Load");
  return real ? real(file) : Image().Failed<SDL_Surface*>(nullptr);
}

}  // extern "C"
