// SDL2_ttf, opened on first use (lazy_library.hpp says why). Each function the game calls is
// defined here with the header's prototype, so the compiler holds it to the library's.
#include <SDL2/SDL_ttf.h>

#include "frontend/lazy_library.hpp"

namespace {
// The function-local static is built on the first call, from whichever wrapper runs first, and all
// the wrappers below then share that one instance.
mf::frontend::LazyLibrary& Ttf() {
  static mf::frontend::LazyLibrary library("libSDL2_ttf-2.0.so.0");
  return library;
}
}  // namespace

extern "C" {

int TTF_WasInit(void) {
  // The lookup runs once, on the first call, and its result is kept for the life of the process,
  // null included: a failed lookup is not tried again here. The type comes from the header but the
  // name is a plain string, so the compiler does not notice if the two differ.
  static const auto real = Ttf().Find<decltype(TTF_WasInit)>("TTF_WasInit");
  return real ? real() : 0;  // a library that is not there has not started
}

int TTF_Init(void) {
  static const auto real = Ttf().Find<decltype(TTF_Init)>("TTF_Init");
  // SDL_ttf itself reports failure as -1, so a caller's usual check covers the absent library too.
  return real ? real() : Ttf().Failed(-1);
}

TTF_Font* TTF_OpenFont(const char* file, int ptsize) {
  static const auto real = Ttf().Find<decltype(TTF_OpenFont)>("TTF_OpenFont");
  return real ? real(file, ptsize) : Ttf().Failed<TTF_Font*>(nullptr);
}

TTF_Font* TTF_OpenFontRW(SDL_RWops* src, int freesrc, int ptsize) {
  static const auto real = Ttf().Find<decltype(TTF_OpenFontRW)>("TTF_OpenFontRW");
  // The real function takes over the stream together with freesrc, so src must not be touched here
  // afterwards.
  if (real) return real(src, freesrc, ptsize);
  // With freesrc 0 the stream stays open and remains the caller's to close; a null src is skipped
  // because SDL_RWclose would dereference it.
  if (freesrc && src) SDL_RWclose(src);  // the library would have closed it, failing or not
  return Ttf().Failed<TTF_Font*>(nullptr);
}

TTF_Font* TTF_OpenFontIndex(const char* file, int ptsize, long index) {
  static const auto real = Ttf().Find<decltype(TTF_OpenFontIndex)>("TTF_OpenFontIndex");
  return real ? real(file, ptsize, index) : Ttf().Failed<TTF_Font*>(nullptr);
}

TTF_Font* TTF_OpenFontIndexRW(SDL_RWops* src, int freesrc, int ptsize, long index) {
  static const auto real = Ttf().Find<decltype(TTF_OpenFontIndexRW)>("TTF_OpenFontIndexRW");
  if (real) return real(src, freesrc, ptsize, index);
  // Same ownership rule as in TTF_OpenFontRW: without this close, a caller that passed freesrc as
  // 1 would leak the stream.
  if (freesrc && src) SDL_RWclose(src);  // the library would have closed it, failing or not
  return Ttf().Failed<TTF_Font*>(nullptr);
}

void TTF_CloseFont(TTF_Font* font) {
  static const auto real = Ttf().Find<decltype(TTF_CloseFont)>("TTF_CloseFont");
  // Without the function nothing is released; the open calls above return null when their own
  // lookups fail.
  if (real) real(font);
}

void TTF_SetFontHinting(TTF_Font* font, int hinting) {
  static const auto real = Ttf().Find<decltype(TTF_SetFontHinting)>("TTF_SetFontHinting");
  if (real) real(font, hinting);
}

void TTF_SetFontOutline(TTF_Font* font, int outline) {
  static const auto real = Ttf().Find<decltype(TTF_SetFontOutline)>("TTF_SetFontOutline");
  if (real) real(font, outline);
}

int TTF_GlyphIsProvided32(TTF_Font* font, Uint32 ch) {
  static const auto real = Ttf().Find<decltype(TTF_GlyphIsProvided32)>("TTF_GlyphIsProvided32");
  // Falling back to 0 reads as a font that lacks the glyph.
  return real ? real(font, ch) : 0;
}

int TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h) {
  static const auto real = Ttf().Find<decltype(TTF_SizeUTF8)>("TTF_SizeUTF8");
  // The fallback leaves w and h unwritten, so the result must be checked before either is read.
  return real ? real(font, text, w, h) : Ttf().Failed(-1);
}

int TTF_FontAscent(const TTF_Font* font) {
  static const auto real = Ttf().Find<decltype(TTF_FontAscent)>("TTF_FontAscent");
  return real ? real(font) : 0;
}

int TTF_FontLineSkip(const TTF_Font* font) {
  static const auto real = Ttf().Find<decltype(TTF_FontLineSkip)>("TTF_FontLineSkip");
  // The fallback 0 comes without a call to Failed, so a caller that divides by the line height
  // must allow for zero.
  return real ? real(font) : 0;
}

SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color fg) {
  static const auto real = Ttf().Find<decltype(TTF_RenderUTF8_Blended)>("TTF_RenderUTF8_Blended");
  // A surface that is returned belongs to the caller, who frees it with SDL_FreeSurface.
  return real ? real(font, text, fg) : Ttf().Failed<SDL_Surface*>(nullptr);
}

}  // extern "C"
