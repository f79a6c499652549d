#pragma once
// FontLibrary: the font the texts are drawn in, at every size asked for.
//
// The font file is the one given (the --font flag) when it opens; otherwise fontconfig's
// DejaVu Sans Bold, otherwise whatever sans fontconfig offers. When none can be opened the
// texts are not drawn, and one message says how to fix it.
//
// A letter the font lacks (a Chinese ideograph in DejaVu) is drawn from the first font that
// has it in fontconfig's order of bold sans fonts (FcFontSort) for the language of the texts
// (the active catalogue's), so any script renders where the machine has a font for it, and an
// ideograph takes the forms of the language it is read in: Noto Sans CJK's Simplified Chinese
// face for Chinese, its Japanese face for Japanese, its Korean face for Korean (one .ttc file,
// a face index each). Each face is a number: 0 the font above, then each fallback in the order
// first asked for. The choice per letter is made once and kept while the language stays.
//
// Each face's file is read into memory once, and every size is opened from those bytes:
// opening a size from the file again read and sought through it each time, which cost as much
// as drawing the texts (a screen of labels asks for about twenty sizes).
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "frontend/sdl_handles.hpp"

namespace mf {
class Log;
}

struct _FcCharSet;  // fontconfig's letter set, kept per fallback font

namespace mf::frontend {

struct FcCharSetDeleter {
  void operator()(_FcCharSet* set) const;
};
using FcCharSetPtr = std::unique_ptr<_FcCharSet, FcCharSetDeleter>;

/// fontconfig's choice of font file: `pattern` (e.g. "DejaVu Sans:bold"), accepted only when
/// the match is of the asked family unless `anyFamily`; "" when there is none.
std::string FontconfigMatch(const std::string& pattern, bool anyFamily);

class FontLibrary {
 public:
  /// Picks the font file (see above); problems go to `log` (may be null).
  FontLibrary(const std::string& overridePath, Log* log);
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;
  ~FontLibrary();

  /// The font file in use, "" when there is none.
  const std::string& path() const { return path_; }
  bool available() const { return !path_.empty(); }
  /// The font whose em is `pixelSize` pixels, drawn with an outline of `outline` pixels when
  /// above 0; nullptr without a font. Valid as long as the library.
  TTF_Font* At(int pixelSize, int outline = 0) { return At(0, pixelSize, outline); }
  /// The same for face `face` (see FaceFor); nullptr for a face that is not there.
  TTF_Font* At(int face, int pixelSize, int outline);

  /// The face that draws `codePoint`: 0 when the main font has it (or when no font has it,
  /// which then draws its "missing" box), else the fallback that has it.
  int FaceFor(char32_t codePoint);
  /// The file of face `face`, "" for a face that is not there.
  const std::string& FileOf(int face) const;
  /// fontconfig's family name of face `face` ("Noto Sans CJK SC"); "" for the main font and a
  /// face that is not there.
  const std::string& FamilyOf(int face) const;

 private:
  struct Face {
    std::string file;
    int index = 0;  ///< the face within a collection (.ttc)
    std::string family;
    bool operator==(const Face& o) const { return file == o.file && index == o.index; }
  };
  struct Candidate {
    Face face;
    FcCharSetPtr letters;
  };
  /// The fallbacks in fontconfig's order for `language` ("zh-cn"; "" for none).
  void ListCandidates(const std::string& language);
  /// The file of face `face` as bytes, read at the first call; "" when it cannot be read.
  const std::string& BytesOf(int face);

  std::string path_;
  std::vector<Face> faces_;  ///< by face number; faces_[0] is path_
  /// The files' bytes by face number; the fonts read from them, so they outlive fonts_.
  /// (A map: its strings stay where they are while others are added.)
  std::map<int, std::string> bytes_;
  std::vector<Candidate> candidates_;
  bool listed_ = false;
  std::string listedFor_;  ///< the language the candidates and letters were chosen for
  std::unordered_map<char32_t, int> faceOf_;
  std::map<std::tuple<int, int, int>, FontPtr> fonts_;
};

}  // namespace mf::frontend
