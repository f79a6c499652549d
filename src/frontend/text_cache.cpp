#include "frontend/text_cache.hpp"

#include <algorithm>
#include <cmath>

namespace mf::frontend {

namespace {

struct Word {
  std::string text;  // letters and the spaces after them
  int px = 0;
  bool breakAfter = false;  // a "\n" follows
};

struct Segment {
  std::string text;
  int px = 0;
  int width = 0;
};

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

int Measure(TTF_Font* font, const std::string& s) {
  int w = 0, h = 0;
  if (!font || s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

}  // namespace

int TextCache::OutlineFor(int pixelSize) {
  return std::max(1, static_cast<int>(std::lround(pixelSize * 0.07f)));
}

const TextBlock& TextCache::Layout(const std::string& text, float fontSize, float wrapWidth,
                                   TextAlign align, bool outline, float pixelScale, Tint color) {
  std::string key = text;
  key += '\x1f';
  key += std::to_string(std::lround(fontSize * pixelScale * 4)) + ',' +
         std::to_string(std::lround(wrapWidth * pixelScale)) + ',' +
         std::to_string(static_cast<int>(align)) + (outline ? ",o," : ",-,") +
         std::to_string(color & 0xFFFFFF);
  auto it = blocks_.find(key);
  if (it == blocks_.end()) {
    it = blocks_
             .emplace(std::move(key),
                      Build(text, fontSize, wrapWidth, align, outline, pixelScale, color))
             .first;
  }
  it->second.lastUsed = frame_;
  return it->second.block;
}

TextCache::Entry TextCache::Build(const std::string& text, float fontSize, float wrapWidth,
                                  TextAlign align, bool outline, float pixelScale, Tint color) {
  Entry entry;
  if (!fonts_->available() || text.empty()) return entry;
  auto pxOf = [&](float size) {
    return std::clamp(static_cast<int>(std::lround(size * pixelScale)), 4, 512);
  };
  const int basePx = pxOf(fontSize);

  // Words, each with its run's size; a word does not cross a size change or a line break.
  std::vector<Word> words;
  for (const TextRun& run : ParseTextMarkup(text, fontSize)) {
    const int px = pxOf(run.size);
    Word word{"", px, false};
    bool inSpaces = false;
    for (char c : run.text) {
      if (c == '\n') {
        word.breakAfter = true;
        words.push_back(std::move(word));
        word = Word{"", px, false};
        inSpaces = false;
        continue;
      }
      if (c != ' ' && inSpaces) {
        words.push_back(std::move(word));
        word = Word{"", px, false};
        inSpaces = false;
      }
      if (c == ' ') inSpaces = true;
      word.text += c;
    }
    if (!word.text.empty()) words.push_back(std::move(word));
  }

  // Greedy lines.
  const float wrap = wrapWidth > 0 ? wrapWidth * pixelScale : 0;
  std::vector<std::vector<Segment>> lines(1);
  float lineWidth = 0;
  for (const Word& w : words) {
    TTF_Font* font = fonts_->At(w.px);
    const int width = Measure(font, w.text);
    const int inkWidth = Measure(font, TrimRight(w.text));
    if (wrap > 0 && !lines.back().empty() && lineWidth + inkWidth > wrap) {
      lines.emplace_back();
      lineWidth = 0;
    }
    auto& line = lines.back();
    if (!line.empty() && line.back().px == w.px) {
      line.back().text += w.text;
    } else {
      line.push_back({w.text, w.px, 0});
    }
    lineWidth += width;
    if (w.breakAfter) {
      lines.emplace_back();
      lineWidth = 0;
    }
  }

  const int pad = outline ? OutlineFor(basePx) : 0;
  struct LineBox {
    int width = 0, ascent = 0, height = 0;
  };
  std::vector<LineBox> boxes;
  float blockWidth = 0, blockHeight = 0;
  for (auto& line : lines) {
    if (!line.empty()) line.back().text = TrimRight(line.back().text);
    LineBox box;
    for (Segment& s : line) {
      TTF_Font* font = fonts_->At(s.px);
      s.width = Measure(font, s.text);
      box.width += s.width;
      box.ascent = std::max(box.ascent, TTF_FontAscent(font));
      box.height = std::max(box.height, TTF_FontLineSkip(font));
    }
    if (line.empty()) {
      TTF_Font* font = fonts_->At(basePx);
      box.ascent = TTF_FontAscent(font);
      box.height = TTF_FontLineSkip(font);
    }
    boxes.push_back(box);
    blockWidth = std::max(blockWidth, static_cast<float>(box.width));
    blockHeight += box.height;
  }
  // A block of blank lines shows nothing.
  if (blockWidth <= 0) return entry;
  entry.block.width = blockWidth + 2 * pad;
  entry.block.height = blockHeight + 2 * pad;

  const SDL_Color ink{Uint8(color >> 16), Uint8(color >> 8), Uint8(color), 255},
      dark{20, 16, 28, 255};
  auto addPiece = [&](SDL_Surface* surface, float x, float y, bool isOutline) {
    if (!surface) return;
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface));
    if (texture) {
      SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
      SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
      entry.block.pieces.push_back(
          {texture.get(), SDL_FRect{x, y, float(surface->w), float(surface->h)}, isOutline});
      entry.textures.push_back(std::move(texture));
    }
    SDL_FreeSurface(surface);
  };

  float top = pad;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const LineBox& box = boxes[i];
    float x = pad;
    if (align == TextAlign::Center) x += (blockWidth - box.width) * 0.5f;
    if (align == TextAlign::Right) x += blockWidth - box.width;
    // Outlines first: every letter of the block sits on top of every outline.
    for (int pass = outline ? 0 : 1; pass < 2; ++pass) {
      float penX = x;
      for (const Segment& s : lines[i]) {
        TTF_Font* font = fonts_->At(s.px);
        const float y = top + box.ascent - TTF_FontAscent(font);
        if (!s.text.empty()) {
          if (pass == 0) {
            const int o = OutlineFor(s.px);
            addPiece(TTF_RenderUTF8_Blended(fonts_->At(s.px, o), s.text.c_str(), dark), penX - o,
                     y - o, true);
          } else {
            addPiece(TTF_RenderUTF8_Blended(font, s.text.c_str(), ink), penX, y, false);
          }
        }
        penX += s.width;
      }
    }
    top += box.height;
  }
  // Outline pieces of later lines must not cover letters of earlier ones: draw all outlines,
  // then all letters.
  std::stable_partition(entry.block.pieces.begin(), entry.block.pieces.end(),
                        [](const TextPiece& p) { return p.outline; });
  return entry;
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;
  std::erase_if(blocks_, [&](const auto& kv) { return frame_ - kv.second.lastUsed > 180; });
}

}  // namespace mf::frontend
