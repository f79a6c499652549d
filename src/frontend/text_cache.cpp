#include "frontend/text_cache.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "frontend/painter.hpp"

namespace mf::frontend {

namespace {

struct Word {
  std::string text;  // letters and the spaces after them
  int px = 0;
  int face = 0;
  bool breakBefore = true;  // a line may begin here
  bool breakAfter = false;  // a "\n" follows
};

struct Segment {
  std::string text;
  int px = 0;
  int face = 0;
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

struct PlacedSurface {
  SurfacePtr surface;
  int x = 0, y = 0;  // top left in the block
  bool outline = false;
};

// `over` laid on `under` (straight, not premultiplied, alpha), as blending them onto the
// screen one after the other would show them.
Uint32 Over(Uint32 over, Uint32 under) {
  const Uint32 sa = over >> 24, da = under >> 24;
  if (sa == 255 || da == 0) return over;
  if (sa == 0) return under;
  const Uint32 ws = sa * 255, wd = da * (255 - sa), sum = ws + wd;
  auto channel = [&](int shift) {
    const Uint32 s = (over >> shift) & 0xff, d = (under >> shift) & 0xff;
    return ((s * ws + d * wd + sum / 2) / sum) << shift;
  };
  return ((sum + 127) / 255) << 24 | channel(16) | channel(8) | channel(0);
}

// The parts laid over one another in order on one ARGB picture; `left`/`top` is its place.
SurfacePtr LayOver(const std::vector<PlacedSurface>& parts, int& left, int& top) {
  if (parts.empty()) return nullptr;
  left = top = std::numeric_limits<int>::max();
  int right = std::numeric_limits<int>::min(), bottom = right;
  for (const PlacedSurface& p : parts) {
    left = std::min(left, p.x), top = std::min(top, p.y);
    right = std::max(right, p.x + p.surface->w), bottom = std::max(bottom, p.y + p.surface->h);
  }
  SurfacePtr whole(
      SDL_CreateRGBSurfaceWithFormat(0, right - left, bottom - top, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!whole) return nullptr;
  SDL_FillRect(whole.get(), nullptr, 0);
  for (const PlacedSurface& p : parts) {
    SurfacePtr own;
    SDL_Surface* from = p.surface.get();
    if (from->format->format != SDL_PIXELFORMAT_ARGB8888) {
      own.reset(SDL_ConvertSurfaceFormat(from, SDL_PIXELFORMAT_ARGB8888, 0));
      if (!own) continue;
      from = own.get();
    }
    SDL_LockSurface(from);
    for (int y = 0; y < from->h; ++y) {
      const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) +
                                                        y * from->pitch);
      auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(whole->pixels) +
                                            (p.y - top + y) * whole->pitch) +
                  (p.x - left);
      for (int x = 0; x < from->w; ++x) dst[x] = Over(src[x], dst[x]);
    }
    SDL_UnlockSurface(from);
  }
  return whole;
}

}  // namespace

std::size_t NextCodePoint(std::string_view s, std::size_t at, char32_t& cp) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
  if (length == 0 || at + length > s.size()) {
    cp = 0xFFFD;  // a stray byte: one unit of its own, so nothing is cut in two
    return 1;
  }
  cp = length == 1 ? lead : lead & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      cp = 0xFFFD;
      return 1;
    }
    cp = (cp << 6) | (byte(at + i) & 0x3F);
  }
  return length;
}

namespace {

// Ideographs and kana: a line may break before and after each.
bool BreaksAround(char32_t c) {
  return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3040 && c <= 0x30FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF) ||
         (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
}
// Marks that never begin a line (closing brackets and stops, East Asian and Latin).
bool NeverStartsALine(char32_t c) {
  static constexpr char32_t kClosing[] = {U'、', U'。', U'，', U'．', U'！', U'？', U'：',
                                          U'；', U'）', U'」', U'』', U'】', U'〕', U'〉',
                                          U'》', U'ー', U'々', U'〜', U'ゝ', U'ヽ', U'!',
                                          U'?',  U',',  U'.',  U':',  U';',  U')',  U'%'};
  return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}
// Marks that never end a line (opening brackets).
bool NeverEndsALine(char32_t c) {
  return c == U'（' || c == U'「' || c == U'『' || c == U'【' || c == U'〔' || c == U'〈' ||
         c == U'《' || c == U'(';
}
// Spaces that hold their neighbours together: no-break, narrow no-break, word joiner.
bool Glues(char32_t c) {
  return c == 0x00A0 || c == 0x202F || c == 0x2060 || c == 0xFEFF;
}
bool IsLetter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && !Glues(c));
}

}  // namespace

std::vector<BreakPiece> BreakPieces(std::string_view text) {
  std::vector<BreakPiece> out;
  BreakPiece piece;
  char32_t prev = 0;
  bool prevSpace = false, breakAfterPrev = false;
  for (std::size_t at = 0; at < text.size();) {
    char32_t cp = 0;
    const std::size_t length = NextCodePoint(text, at, cp);
    const std::string_view bytes = text.substr(at, length);
    // What comes after the code point, for the hyphen's rule.
    char32_t next = 0;
    if (at + length < text.size()) NextCodePoint(text, at + length, next);
    at += length;
    if (cp == '\n') {
      piece.newlineAfter = true;
      out.push_back(std::move(piece));
      piece = BreakPiece{};
      prev = 0;
      prevSpace = breakAfterPrev = false;
      continue;
    }
    const bool space = cp == ' ';
    bool breakHere = false;
    if (prev != 0 && !space && !Glues(prev) && !Glues(cp) && !NeverStartsALine(cp)) {
      breakHere =
          prevSpace || breakAfterPrev || (BreaksAround(cp) && !NeverEndsALine(prev) && prev != ' ');
    }
    if (breakHere && !piece.text.empty()) {
      out.push_back(std::move(piece));
      piece = BreakPiece{};
    }
    piece.text += bytes;
    // After a zero-width space, an ideograph, or a hyphen inside a word ("Gratis-Drehung").
    breakAfterPrev = cp == 0x200B || (BreaksAround(cp) && !NeverEndsALine(cp)) ||
                     ((cp == '-' || cp == 0x2010) && IsLetter(prev) && IsLetter(next));
    prevSpace = space;
    prev = cp;
  }
  if (!piece.text.empty() || out.empty()) out.push_back(std::move(piece));
  return out;
}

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

  // Words: pieces a line may begin with, each cut further where the letters need another
  // face (a fallback font); such a cut is no place to break.
  std::vector<Word> words;
  for (const TextRun& run : ParseTextMarkup(text, fontSize)) {
    const int px = pxOf(run.size);
    for (const BreakPiece& piece : BreakPieces(run.text)) {
      Word word{"", px, -1, true, false};
      for (std::size_t at = 0; at < piece.text.size();) {
        char32_t cp = 0;
        const std::size_t length = NextCodePoint(piece.text, at, cp);
        // A space takes the face of the letters before it.
        const int face = cp == ' ' && word.face >= 0 ? word.face : fonts_->FaceFor(cp);
        if (word.face >= 0 && face != word.face) {
          words.push_back(std::move(word));
          word = Word{"", px, face, false, false};
        }
        word.face = face;
        word.text.append(piece.text, at, length);
        at += length;
      }
      word.face = std::max(word.face, 0);
      word.breakAfter = piece.newlineAfter;
      if (!word.text.empty() || word.breakAfter) words.push_back(std::move(word));
    }
  }

  // Greedy lines over clusters: a word a line may begin with and the cut-off parts after it.
  const float wrap = wrapWidth > 0 ? wrapWidth * pixelScale : 0;
  std::vector<std::vector<Segment>> lines(1);
  float lineWidth = 0;
  for (std::size_t first = 0; first < words.size();) {
    std::size_t end = first + 1;
    while (end < words.size() && !words[end].breakBefore) ++end;
    int width = 0, inkWidth = 0;
    for (std::size_t i = first; i < end; ++i) {
      TTF_Font* font = fonts_->At(words[i].face, words[i].px, 0);
      const int w = Measure(font, words[i].text);
      inkWidth = width + (i + 1 == end ? Measure(font, TrimRight(words[i].text)) : w);
      width += w;
    }
    if (wrap > 0 && !lines.back().empty() && lineWidth + inkWidth > wrap) {
      lines.emplace_back();
      lineWidth = 0;
    }
    for (std::size_t i = first; i < end; ++i) {
      const Word& w = words[i];
      auto& line = lines.back();
      if (!line.empty() && line.back().px == w.px && line.back().face == w.face) {
        line.back().text += w.text;
      } else {
        line.push_back({w.text, w.px, w.face, 0});
      }
    }
    lineWidth += width;
    if (words[end - 1].breakAfter) {
      lines.emplace_back();
      lineWidth = 0;
    }
    first = end;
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
      TTF_Font* font = fonts_->At(s.face, s.px, 0);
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
  // Every run's outline and letters are rendered apart, then laid over one another into one
  // picture: a block is then one copy per frame, and an outlined one covers its pixels once.
  std::vector<PlacedSurface> parts;
  auto addPiece = [&](SDL_Surface* surface, float x, float y, bool isOutline) {
    if (!surface) return;
    parts.push_back({SurfacePtr(surface), static_cast<int>(std::lround(x)),
                     static_cast<int>(std::lround(y)), isOutline});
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
        TTF_Font* font = fonts_->At(s.face, s.px, 0);
        const float y = top + box.ascent - TTF_FontAscent(font);
        if (!s.text.empty()) {
          if (pass == 0) {
            const int o = OutlineFor(s.px);
            addPiece(TTF_RenderUTF8_Blended(fonts_->At(s.face, s.px, o), s.text.c_str(), dark),
                     penX - o, y - o, true);
          } else {
            addPiece(TTF_RenderUTF8_Blended(font, s.text.c_str(), ink), penX, y, false);
          }
        }
        penX += s.width;
      }
    }
    top += box.height;
  }
  // Outline pieces of later lines must not cover letters of earlier ones: all outlines go
  // under all letters.
  std::stable_partition(parts.begin(), parts.end(),
                        [](const PlacedSurface& p) { return p.outline; });
  int left = 0, atTop = 0;
  if (SurfacePtr whole = LayOver(parts, left, atTop)) {
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, whole.get()));
    if (texture) {
      SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
      SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
      SDL_LockSurface(whole.get());
      const SDL_Rect inner = Painter::ShownBox(static_cast<const Uint32*>(whole->pixels), whole->w,
                                               whole->h, whole->pitch / 4);
      SDL_UnlockSurface(whole.get());
      entry.block.pieces.push_back(
          {texture.get(), SDL_FRect{float(left), float(atTop), float(whole->w), float(whole->h)},
           inner});
      entry.textures.push_back(std::move(texture));
    }
  }
  return entry;
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;
  std::erase_if(blocks_, [&](const auto& kv) { return frame_ - kv.second.lastUsed > 180; });
}

}  // namespace mf::frontend
