#include "frontend/font_library.hpp"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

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
      faces_ = {path_};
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
      faces_ = {path_};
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

void FcCharSetDeleter::operator()(_FcCharSet* set) const {
  FcCharSetDestroy(set);
}

void FontLibrary::ListCandidates() {
  listed_ = true;
  if (!FcInit()) return;
  FcPattern* asked = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:bold"));
  if (!asked) return;
  FcConfigSubstitute(nullptr, asked, FcMatchPattern);
  FcDefaultSubstitute(asked);
  FcResult result = FcResultNoMatch;
  // Untrimmed: a font whose letters the better ones already cover may still be the only one
  // in its style; the order is fontconfig's, best match first.
  FcFontSet* sorted = FcFontSort(nullptr, asked, FcFalse, nullptr, &result);
  FcPatternDestroy(asked);
  if (!sorted) return;
  for (int i = 0; i < sorted->nfont; ++i) {
    FcChar8* file = nullptr;
    FcCharSet* letters = nullptr;
    if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &letters) != FcResultMatch)
      continue;
    candidates_.push_back(
        {reinterpret_cast<const char*>(file), FcCharSetPtr(FcCharSetCopy(letters))});
  }
  FcFontSetDestroy(sorted);
}

int FontLibrary::FaceFor(char32_t codePoint) {
  if (path_.empty()) return 0;
  if (auto it = faceOf_.find(codePoint); it != faceOf_.end()) return it->second;
  int face = 0;
  TTF_Font* main = At(0, 16, 0);
  // Spaces, line breaks and controls are layout, not letters: the main font measures them.
  if (codePoint >= 0x20 && main && !TTF_GlyphIsProvided32(main, codePoint)) {
    if (!listed_) ListCandidates();
    for (const Candidate& c : candidates_) {
      if (!FcCharSetHasChar(c.letters.get(), codePoint) || c.file == path_) continue;
      auto known = std::find(faces_.begin(), faces_.end(), c.file);
      if (known == faces_.end()) {
        if (!Opens(c.file)) continue;
        faces_.push_back(c.file);
        known = faces_.end() - 1;
      }
      face = static_cast<int>(known - faces_.begin());
      break;
    }
  }
  faceOf_.emplace(codePoint, face);
  return face;
}

const std::string& FontLibrary::FileOf(int face) const {
  static const std::string kNone;
  return face >= 0 && face < static_cast<int>(faces_.size()) ? faces_[face] : kNone;
}

const std::string& FontLibrary::BytesOf(int face) {
  auto [it, fresh] = bytes_.try_emplace(face);
  std::string& bytes = it->second;
  if (fresh) {
    // Read at its size in one go: a font is most of a megabyte, and a growing stream would
    // touch twice that in fresh memory on the way.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(faces_[face], ec);
    std::ifstream in(faces_[face], std::ios::binary);
    if (!ec && in) {
      bytes.resize(static_cast<std::size_t>(size));
      if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) bytes.clear();
    }
  }
  return bytes;
}

TTF_Font* FontLibrary::At(int face, int pixelSize, int outline) {
  if (path_.empty() || face < 0 || face >= static_cast<int>(faces_.size())) return nullptr;
  pixelSize = std::clamp(pixelSize, 4, 512);
  outline = std::max(outline, 0);
  auto key = std::tuple{face, pixelSize, outline};
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second.get();
  FontPtr font;
  if (const std::string& bytes = BytesOf(face); !bytes.empty()) {
    font.reset(TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1,
                              pixelSize));
  }
  if (font) {
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(font.get(), outline);
  }
  TTF_Font* raw = font.get();
  fonts_.emplace(key, std::move(font));
  return raw;
}

}  // namespace mf::frontend
