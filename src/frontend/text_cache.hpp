#pragma once
// TextCache: labels laid out and rendered to textures once per look, kept while they show.
//
// A block is laid out in output pixels: the <size=N> mark-up gives each run its size, "\n"
// breaks lines, and lines wider than the wrap width break where BreakPieces allows (a single
// piece wider than that stays whole). Letters the main font lacks are drawn in the fallback
// face FontLibrary picks for them. The letters are rendered in their colour (a fade is applied
// when the block is drawn); the outline, when asked for, is dark and lies under every letter.
// Each run and its outline are rendered apart and then laid over one another into one picture,
// so a block is one texture: one copy a frame, each pixel covered once.
#include <SDL2/SDL.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frontend/font_library.hpp"
#include "frontend/sdl_handles.hpp"
#include "frontend/sprite_textures.hpp"
#include "platform/text.hpp"

namespace mf::frontend {

/// The code point at byte `at` of UTF-8 `s` (at < size) and its length in bytes; a byte that
/// starts no valid sequence is U+FFFD of length 1.
std::size_t NextCodePoint(std::string_view s, std::size_t at, char32_t& cp);

/// A piece of text that a line may begin with: whole UTF-8 sequences, with the spaces after it.
struct BreakPiece {
  std::string text;
  bool newlineAfter = false;  ///< a "\n" ended it (not in `text`)
};
/// Cuts one run of text where a line may break: after spaces, after a zero-width space, after
/// a hyphen between letters ("Gratis-|Drehung"), and before and after each ideograph or kana
/// (Chinese and Japanese set no spaces), but never before a closing mark ("。", "!", ")"),
/// after an opening one, or beside a no-break space (U+00A0, U+202F) or word joiner.
std::vector<BreakPiece> BreakPieces(std::string_view text);

struct TextPiece {
  SDL_Texture* texture = nullptr;
  SDL_FRect at{};    ///< place in the block, output pixels from its top left
  SDL_Rect inner{};  ///< the texture's pixels that show (a line's empty rows above and below
                     ///< its letters are not copied)
};

struct TextBlock {
  std::vector<TextPiece> pieces;
  float width = 0, height = 0;  ///< output pixels
};

class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(&fonts) {}
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// The block for `text` (with mark-up) at `fontSize` canvas pixels, wrapped at `wrapWidth`
  /// canvas pixels (0: no wrapping), for a renderer drawing `pixelScale` output pixels per canvas
  /// pixel, its letters in `color`. Empty (no pieces) without a font or text. Valid until the
  /// next EndFrame.
  const TextBlock& Layout(const std::string& text, float fontSize, float wrapWidth, TextAlign align,
                          bool outline, float pixelScale, Tint color = kNoTint);

  /// Ends a drawn frame: blocks not drawn for a while are freed.
  void EndFrame();
  std::size_t size() const { return blocks_.size(); }
  /// The outline's thickness for a font of `pixelSize` pixels.
  static int OutlineFor(int pixelSize);

 private:
  struct Entry {
    TextBlock block;
    std::vector<TexturePtr> textures;
    unsigned long long lastUsed = 0;
  };
  Entry Build(const std::string& text, float fontSize, float wrapWidth, TextAlign align,
              bool outline, float pixelScale, Tint color);

  SDL_Renderer* renderer_;
  FontLibrary* fonts_;
  std::unordered_map<std::string, Entry> blocks_;
  unsigned long long frame_ = 1;
};

}  // namespace mf::frontend
