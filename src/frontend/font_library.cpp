#include "frontend/font_library.hpp"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/log.hpp"

namespace mf::frontend {

namespace {

// SDL_ttf needs its one-time set-up before the first font; the library keeps it for the run.
bool EnsureTtf() {
  if (TTF_WasInit()) return true;
  return TTF_Init() == 0;
}

bool Opens(const std::string& path, std::string* why = nullptr) {
  if (path.empty() || !EnsureTtf()) return false;
  // A folder or a device (/dev/zero) is no font: FreeType would read it forever or fail oddly.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (why) *why = "not a regular file";
    return false;
  }
  TTF_Font* f = TTF_OpenFont(path.c_str(), 16);
  if (!f) {
    if (why) *why = TTF_GetError();
    return false;
  }
  TTF_CloseFont(f);
  return true;
}

}  // namespace

std::string FontconfigMatch(const std::string& pattern, bool anyFamily) {
  if (!FcInit()) return "";
  FcPattern* asked = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!asked) return "";
  // The family as asked, before fontconfig adds its aliases and fallbacks to the pattern.
  std::string family;
  if (FcChar8* f = nullptr; FcPatternGetString(asked, FC_FAMILY, 0, &f) == FcResultMatch) {
    family = reinterpret_cast<const char*>(f);
  }
  FcConfigSubstitute(nullptr, asked, FcMatchPattern);
  FcDefaultSubstitute(asked);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, asked, &result);
  std::string file;
  if (match && result == FcResultMatch) {
    FcChar8* got = nullptr;
    const bool sameFamily =
        FcPatternGetString(match, FC_FAMILY, 0, &got) == FcResultMatch &&
        FcStrCmpIgnoreCase(got, reinterpret_cast<const FcChar8*>(family.c_str())) == 0;
    FcChar8* path = nullptr;
    if ((anyFamily || sameFamily) &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
      file = reinterpret_cast<const char*>(path);
    }
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(asked);
  return file;
}

FontLibrary::FontLibrary(const std::string& overridePath, Log* log) {
  if (!EnsureTtf()) {
    if (log)
      log->Error(std::string("The text renderer could not start (SDL_ttf: ") + TTF_GetError() +
                 "); texts are not drawn.");
    return;
  }
  if (!overridePath.empty()) {
    std::string why;
    if (Opens(overridePath, &why)) {
      path_ = overridePath;
      return;
    }
    if (log) {
      log->Error("The font file \"" + overridePath + "\" could not be opened (" +
                 (why.empty() ? std::string("unreadable") : why) +
                 "); using the system font instead.");
    }
  }
  for (auto [pattern, anyFamily] :
       {std::pair{"DejaVu Sans:bold", false}, {"sans-serif:bold", true}, {"sans-serif", true}}) {
    std::string file = FontconfigMatch(pattern, anyFamily);
    if (Opens(file)) {
      path_ = file;
      return;
    }
  }
  if (log) {
    log->Error(
        "No font was found for the game's texts: install fonts-dejavu-core (or any sans font), "
        "or name a font file with --font. Texts are not drawn.");
  }
}

FontLibrary::~FontLibrary() = default;

TTF_Font* FontLibrary::At(int pixelSize, int outline) {
  if (path_.empty()) return nullptr;
  pixelSize = std::clamp(pixelSize, 4, 512);
  outline = std::max(outline, 0);
  auto key = std::pair{pixelSize, outline};
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second.get();
  FontPtr font(TTF_OpenFont(path_.c_str(), pixelSize));
  if (font) {
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(font.get(), outline);
  }
  TTF_Font* raw = font.get();
  fonts_.emplace(key, std::move(font));
  return raw;
}

}  // namespace mf::frontend
