#pragma once
// FontLibrary: the font the texts are drawn in, at every size asked for.
//
// The font file is the one given (the --font flag) when it opens; otherwise fontconfig's
// DejaVu Sans Bold, otherwise whatever sans fontconfig offers. When none can be opened the
// texts are not drawn, and one message says how to fix it.
#include <map>
#include <string>
#include <utility>

#include "frontend/sdl_handles.hpp"

namespace mf {
class Log;
}

namespace mf::frontend {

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
  TTF_Font* At(int pixelSize, int outline = 0);

 private:
  std::string path_;
  std::map<std::pair<int, int>, FontPtr> fonts_;
};

}  // namespace mf::frontend
