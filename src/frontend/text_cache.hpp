#pragma once
// TextCache: labels laid out and rendered to textures once per look, kept while they show.
//
// A block is laid out in output pixels: the <size=N> mark-up gives each run its size, "\n"
// breaks lines, and lines wider than the wrap width break between words (a single word wider
// than that stays whole). The letters are rendered in their colour (a fade is applied when the
// block is drawn); the outline, when asked for, is a separate dark piece behind the letters.
#include <SDL2/SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/font_library.hpp"
#include "frontend/sdl_handles.hpp"
#include "frontend/sprite_textures.hpp"
#include "platform/text.hpp"

namespace mf::frontend {

struct TextPiece {
  SDL_Texture* texture = nullptr;
  SDL_FRect at{};        ///< place in the block, output pixels from its top left
  bool outline = false;  ///< the dark outline (not tinted by the text's colour)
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
