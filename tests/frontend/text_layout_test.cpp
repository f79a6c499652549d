// Texts in any script: where lines may break, which font draws a letter the main font lacks,
// and wrapped blocks that stay inside their width.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>

#include "frontend/font_library.hpp"
#include "frontend/painter.hpp"
#include "frontend/text_cache.hpp"
#include "shell/language_choice.hpp"
#include "support/languages.hpp"

namespace mf::frontend {
namespace {

std::vector<std::string> Pieces(std::string_view text) {
  std::vector<std::string> out;
  for (const BreakPiece& p : BreakPieces(text)) out.push_back(p.text + (p.newlineAfter ? "⏎" : ""));
  return out;
}

TEST(TextLayout, LinesBreakOnlyWhereTheScriptAllows) {
  using List = std::vector<std::string>;
  struct Case {
    const char* text;
    List pieces;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"Drop a turret", {"Drop ", "a ", "turret"}},
           {"Double speed for 10\u00A0s!", {"Double ", "speed ", "for ", "10\u00A0s!"}},
           {"Nächste Gratis-Drehung in 2:53", {"Nächste ", "Gratis-", "Drehung ", "in ", "2:53"}},
           {"- 5 -5", {"- ", "5 ", "-5"}},  // a minus sign is no hyphen
           {"Belohnungskisten", {"Belohnungskisten"}},
           {"中文字", {"中", "文", "字"}},
           {"开始。下一波！", {"开", "始。", "下", "一", "波！"}},
           {"「中文」", {"「中", "文」"}},
           {"WAVE 中文", {"WAVE ", "中", "文"}},
           {"Lädt\nGame", {"Lädt⏎", "Game"}},
           {"a\u200Bb", {"a\u200B", "b"}},
           {"", {""}},
       }) {
    EXPECT_EQ(Pieces(c.text), c.pieces) << c.text;
  }
}

TEST(TextLayout, NoPieceCutsAMultiByteLetter) {
  // Vietnamese stacks marks on letters: two- and three-byte sequences side by side; a stray
  // byte (a broken sequence) is kept whole on its own.
  for (std::string text :
       {"Tiếng Việt có dấu: ắ ầ ổ ữ ự", "Zähler\u00A0Übergröße", "ab\xC3 cd\xE4\xB8"}) {
    std::string joined;
    for (const BreakPiece& p : BreakPieces(text)) {
      ASSERT_FALSE(p.text.empty()) << text;
      const auto lead = static_cast<unsigned char>(p.text.front());
      EXPECT_NE(lead & 0xC0, 0x80) << "a piece of \"" << text << "\" starts inside a letter";
      joined += p.text;
    }
    EXPECT_EQ(joined, text);
  }
}

// A font that fontconfig says has `cp`, other than `besides`; "" when the machine has none.
std::string SomeFontWith(char32_t cp, const std::string& besides) {
  char command[128];
  std::snprintf(command, sizeof command, "fc-list ':charset=%x' file 2>/dev/null", unsigned(cp));
  FILE* pipe = popen(command, "r");
  std::string found;
  char line[1024];
  while (pipe && std::fgets(line, sizeof line, pipe)) {
    std::string file(line);
    file = file.substr(0, file.find(':'));
    if (!file.empty() && file != besides) found = file;
  }
  if (pipe) pclose(pipe);
  return found;
}

TEST(TextLayout, FontLibraryFallsBackPerLetter) {
  FontLibrary fonts("", nullptr);
  if (!fonts.available()) GTEST_SKIP() << "no font on this machine";
  EXPECT_EQ(fonts.FaceFor(U'A'), 0);
  EXPECT_EQ(fonts.FaceFor(U'ệ'), 0) << "DejaVu has Vietnamese";
  int checked = 0;
  // 𝐀 (mathematical bold A): in DejaVu Serif Bold, not Sans. 中: in any CJK font.
  for (char32_t cp : {U'\U0001D400', U'中', U'あ'}) {
    SCOPED_TRACE(static_cast<unsigned>(cp));
    if (SomeFontWith(cp, fonts.path()).empty()) continue;  // the machine has no font for it
    const int face = fonts.FaceFor(cp);
    ASSERT_GT(face, 0) << "a font has it, so the main one must not draw its missing box";
    EXPECT_NE(fonts.FileOf(face), fonts.path());
    TTF_Font* font = fonts.At(face, 24, 0);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << fonts.FileOf(face);
    EXPECT_EQ(fonts.FaceFor(cp), face) << "the choice is kept";
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "no font here has a letter the main font lacks";
}

// Every letter of every translation is drawn by a font on this machine, never as the missing-
// letter box: the main font or one the fallback finds. (The markup tags are no letters.)
TEST(TextLayout, EveryLetterOfEveryLanguageHasAFont) {
  FontLibrary fonts("", nullptr);
  if (!fonts.available()) GTEST_SKIP() << "no font on this machine";
  for (const std::string& language : test::ShippedLanguages()) {
    SCOPED_TRACE(language);
    const Catalogue catalogue = test::CatalogueOf(language);
    ASSERT_FALSE(catalogue.empty());
    std::set<char32_t> missing;
    for (const auto& [id, text] : catalogue.messages()) {
      bool inTag = false;
      for (std::size_t at = 0; at < text.size();) {
        char32_t cp = 0;
        at += NextCodePoint(text, at, cp);
        if (cp == U'<') inTag = true;
        if (inTag) {
          inTag = cp != U'>';
          continue;
        }
        if (cp <= 0x20 || cp == 0xA0 || cp == 0x202F) continue;  // spaces: layout, not ink
        TTF_Font* font = fonts.At(fonts.FaceFor(cp), 24, 0);
        if (!font || !TTF_GlyphIsProvided32(font, cp)) missing.insert(cp);
      }
    }
    std::string listed;
    for (char32_t cp : missing) listed += " U+" + std::to_string(static_cast<unsigned>(cp));
    EXPECT_TRUE(missing.empty()) << "letters no font here draws (install fonts-noto-cjk):"
                                 << listed;
  }
  // The language choice names every language in itself, whatever the language in use.
  for (const LanguageName& l : KnownLanguages()) {
    const std::string name = l.name;
    for (std::size_t at = 0; at < name.size();) {
      char32_t cp = 0;
      at += NextCodePoint(name, at, cp);
      if (cp == U' ') continue;
      TTF_Font* font = fonts.At(fonts.FaceFor(cp), 24, 0);
      EXPECT_TRUE(font && TTF_GlyphIsProvided32(font, cp)) << name;
    }
  }
}

// One ideograph is drawn in the forms of the language it is read in: Noto Sans CJK has a face
// for each (one .ttc file), and the same library chooses again when the language changes.
TEST(TextLayout, AnIdeographTakesTheFormsOfTheLanguageItIsReadIn) {
  FontLibrary fonts("", nullptr);
  if (!fonts.available()) GTEST_SKIP() << "no font on this machine";
  if (SomeFontWith(U'直', fonts.path()).find("NotoSansCJK") == std::string::npos)
    GTEST_SKIP() << "no Noto Sans CJK here (fonts-noto-cjk)";
  for (const auto& [language, face] :
       std::initializer_list<std::pair<const char*, const char*>>{{"zh_CN", "Noto Sans CJK SC"},
                                                                  {"ja", "Noto Sans CJK JP"},
                                                                  {"ko", "Noto Sans CJK KR"},
                                                                  {"zh_CN", "Noto Sans CJK SC"}}) {
    SCOPED_TRACE(language);
    test::InLanguage in(language);
    EXPECT_EQ(fonts.FamilyOf(fonts.FaceFor(U'直')), face);
    TTF_Font* font = fonts.At(fonts.FaceFor(U'直'), 24, 0);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, U'直'));
  }
}

class WrappedText : public ::testing::Test {
 protected:
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!fonts_.available() || !renderer_) GTEST_SKIP() << "no font or renderer";
    cache_ = std::make_unique<TextCache>(renderer_, fonts_);
  }
  void TearDown() override {
    cache_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  // Lines of `text` at 30 px wrapped at `wrap` px, and the block's width.
  std::pair<int, float> Lines(const std::string& text, float wrap) {
    const TextBlock& block = cache_->Layout(text, 30, wrap, TextAlign::Left, false, 1);
    const TextBlock& one = cache_->Layout("X", 30, 0, TextAlign::Left, false, 1);
    return {static_cast<int>(block.height / one.height + 0.5f), block.width};
  }

  FontLibrary fonts_{"", nullptr};
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<TextCache> cache_;
};

TEST_F(WrappedText, GermanBreaksBetweenWordsAndKeepsALongWordWhole) {
  auto [lines, width] = Lines("Leg einen Turm auf seinen Zwilling, um sie zu verschmelzen", 300);
  EXPECT_GE(lines, 3);
  EXPECT_LE(width, 300);
  auto [longLines, longWidth] = Lines("Donaudampfschifffahrtsgesellschaft", 200);
  EXPECT_EQ(longLines, 1) << "one word is never cut";
  EXPECT_GT(longWidth, 200);
  // Wrapped just past "Tempo 10": a plain space lets "s" go down alone, a no-break space takes
  // "10" down with it.
  const float wrap = Lines("Tempo 10", 0).second + 2;
  auto [plain, plainWidth] = Lines("Tempo 10 s", wrap);
  auto [glued, gluedWidth] = Lines("Tempo 10\u00A0s", wrap);
  EXPECT_EQ(plain, 2);
  EXPECT_EQ(glued, 2);
  EXPECT_LT(gluedWidth, plainWidth);
}

TEST_F(WrappedText, ChineseBreaksBetweenIdeographs) {
  if (fonts_.FaceFor(U'中') == 0) GTEST_SKIP() << "no Chinese font on this machine";
  auto [lines, width] = Lines("中文字中文字中文字中文字中文字中文字", 200);
  EXPECT_GE(lines, 3);
  EXPECT_LE(width, 200);
  auto [mixed, mixedWidth] = Lines("WAVE 12 第十二波", 0);
  EXPECT_EQ(mixed, 1);
  EXPECT_GT(mixedWidth, 0);
}

// A label's runs, lines and outline are laid into one picture before it is drawn: drawn on a
// grey ground it must show what drawing them one over the other would (white letters, a dark
// outline, soft edges that lie between the two and the ground, never a dark fringe), and the
// same when only the part of it that shows is copied.
TEST(TextPicture, RunsAndOutlineLaidTogetherShowAsDrawnOneOverTheOther) {
  FontLibrary fonts("", nullptr);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 160, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  SDL_Surface* trimmed = SDL_CreateRGBSurfaceWithFormat(0, 320, 160, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* trimmedRenderer = trimmed ? SDL_CreateSoftwareRenderer(trimmed) : nullptr;
  if (!fonts.available() || !renderer || !trimmedRenderer) GTEST_SKIP() << "no font or renderer";
  {
    TextCache cache(renderer, fonts), trimmedCache(trimmedRenderer, fonts);
    for (bool outline : {false, true}) {
      SDL_SetRenderDrawColor(renderer, 128, 128, 128, 255);
      SDL_RenderClear(renderer);
      const TextBlock& block =
          cache.Layout("Wave <size=40>12</size>\nNext 2:53", 28, 0, TextAlign::Center, outline, 1);
      ASSERT_EQ(block.pieces.size(), 1u);
      const TextPiece& p = block.pieces[0];
      SDL_FRect at{10 + p.at.x, 10 + p.at.y, p.at.w, p.at.h};
      SDL_RenderCopyF(renderer, p.texture, nullptr, &at);
      SDL_RenderFlush(renderer);
      int white = 0, dark = 0, darkerThanGround = 0;
      for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
          const Uint32 px = static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
          const int r = (px >> 16) & 0xff, g = (px >> 8) & 0xff, b = px & 0xff;
          white += r > 245 && g > 245 && b > 245;
          dark += r < 40 && g < 40 && b < 45;
          darkerThanGround += r < 127 || g < 127 || b < 127;
        }
      }
      EXPECT_GT(white, 150) << "outline " << outline;
      if (outline) {
        EXPECT_GT(dark, 150);
      } else {
        EXPECT_EQ(darkerThanGround, 0) << "soft edges of white letters came out dark";
      }
      // Copied without its empty rows and columns, as frames copy it, the label is the same.
      EXPECT_LT(p.inner.w * p.inner.h, int(p.at.w * p.at.h)) << "outline " << outline;
      SDL_SetRenderDrawColor(trimmedRenderer, 128, 128, 128, 255);
      SDL_RenderClear(trimmedRenderer);
      Painter(trimmedRenderer)
          .TrimmedTexture(trimmedCache
                              .Layout("Wave <size=40>12</size>\nNext 2:53", 28, 0,
                                      TextAlign::Center, outline, 1)
                              .pieces[0]
                              .texture,
                          {int(p.at.w), int(p.at.h)}, p.inner, at);
      SDL_RenderFlush(trimmedRenderer);
      EXPECT_EQ(std::memcmp(surface->pixels, trimmed->pixels, surface->pitch * surface->h), 0)
          << "outline " << outline;
    }
  }
  SDL_DestroyRenderer(trimmedRenderer);
  SDL_FreeSurface(trimmed);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace mf::frontend
