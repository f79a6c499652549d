#include "frontend/font_library.hpp"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/catalogue.hpp"
#include "platform/log.hpp"

namespace mf::frontend {

namespace {

// SDL_ttf needs its one-time set-up before the first font; the library keeps it for the run.
bool EnsureTtf() {
  if (TTF_WasInit()) return true;
  return TTF_Init() == 0;
}

bool Opens(const std::string& path, std::string* why = nullptr, int index = 0) {
  if (path.empty() || !EnsureTtf()) return false;
  // A folder or a device (/dev/zero) is no font: FreeType would read it forever or fail oddly.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (why) *why = "not a regular file";
    return false;
  }
  TTF_Font* f = TTF_OpenFontIndex(path.c_str(), 16, index);
  if (!f) {
    if (why) *why = TTF_GetError();
    return false;
  }
  TTF_CloseFont(f);
  return true;
}

// The texts' language as fontconfig names languages: "zh_CN" -> "zh-cn"; "" for English.
std::string TextsLanguage() {
  std::string language = Catalogue::Active().language();
  for (char& c : language) {
    c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return language;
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
      faces_ = {Face{path_, 0, {}}};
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
      faces_ = {Face{path_, 0, {}}};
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

void FontLibrary::ListCandidates(const std::string& language) {
  listed_ = true;
  listedFor_ = language;
  candidates_.clear();
  if (!FcInit()) return;
  const std::string pattern = "sans-serif:bold" + (language.empty() ? "" : ":lang=" + language);
  FcPattern* asked = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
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
    int index = 0;
    FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
    FcChar8* family = nullptr;
    FcPatternGetString(sorted->fonts[i], FC_FAMILY, 0, &family);
    candidates_.push_back({Face{reinterpret_cast<const char*>(file), index,
                                family ? reinterpret_cast<const char*>(family) : ""},
                           FcCharSetPtr(FcCharSetCopy(letters))});
  }
  FcFontSetDestroy(sorted);
}

int FontLibrary::FaceFor(char32_t codePoint) {
  if (path_.empty()) return 0;
  // Another language reads the same ideograph in other forms: choose again for it (the faces
  // opened so far keep their numbers).
  if (const std::string language = TextsLanguage(); language != listedFor_) {
    faceOf_.clear();
    listed_ = false;
    listedFor_ = language;
  }
  if (auto it = faceOf_.find(codePoint); it != faceOf_.end()) return it->second;
  int face = 0;
  TTF_Font* main = At(0, 16, 0);
  // Spaces, line breaks and controls are layout, not letters: the main font measures them.
  if (codePoint >= 0x20 && main && !TTF_GlyphIsProvided32(main, codePoint)) {
    if (!listed_) ListCandidates(listedFor_);
    for (const Candidate& c : candidates_) {
      if (!FcCharSetHasChar(c.letters.get(), codePoint) || c.face.file == path_) continue;
      auto known = std::find(faces_.begin(), faces_.end(), c.face);
      if (known == faces_.end()) {
        if (!Opens(c.face.file, nullptr, c.face.index)) continue;
        faces_.push_back(c.face);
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
  return face >= 0 && face < static_cast<int>(faces_.size()) ? faces_[face].file : kNone;
}

const std::string& FontLibrary::FamilyOf(int face) const {
  static const std::string kNone;
  return face >= 0 && face < static_cast<int>(faces_.size()) ? faces_[face].family : kNone;
}

const std::string& FontLibrary::BytesOf(int face) {
  auto [it, fresh] = bytes_.try_emplace(face);
  std::string& bytes = it->second;
  if (fresh) {
    // Read at its size in one go: a font is most of a megabyte, and a growing stream would
    // touch twice that in fresh memory on the way.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(faces_[face].file, ec);
    std::ifstream in(faces_[face].file, std::ios::binary);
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
    font.reset(TTF_OpenFontIndexRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())),
                                   1, pixelSize, faces_[face].index));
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
