// fontconfig, opened on first use (lazy_library.hpp says why). Each function the game calls is
// defined here with the header's prototype, so the compiler holds it to the library's. Without
// the library FcInit fails, and the font is then looked for as when fontconfig finds none.
#include <fontconfig/fontconfig.h>

#include "frontend/lazy_library.hpp"

namespace {
// Sends each fontconfig call made by the game through one shared library handle. A wrapper below
// looks up its own symbol by name on its first call and keeps the answer, found or not, in a
// function-local static, so later calls cost one null test. When the symbol is absent, the wrapper
// returns the value its callers already treat as "nothing found". Being a local static, the handle
// is built once, even if several threads arrive together.
mf::frontend::LazyLibrary& Fontconfig() {
  static mf::frontend::LazyLibrary library("libfontconfig.so.1");
  return library;
}
}  // namespace

extern "C" {

// FontconfigMatch and ListCandidates call this first and return early on FcFalse, so without the
// library they get no further.
FcBool FcInit(void) {
  static const auto real = Fontconfig().Find<decltype(FcInit)>("FcInit");
  return real ? real() : Fontconfig().Failed<FcBool>(FcFalse);
}

FcPattern* FcNameParse(const FcChar8* name) {
  static const auto real = Fontconfig().Find<decltype(FcNameParse)>("FcNameParse");
  return real ? real(name) : nullptr;
}

void FcPatternDestroy(FcPattern* p) {
  static const auto real = Fontconfig().Find<decltype(FcPatternDestroy)>("FcPatternDestroy");
  if (real) real(p);
}

// The fallback leaves `*s` unwritten, so a caller must test the result or preset the pointer, as
// the font library does.
FcResult FcPatternGetString(const FcPattern* p, const char* object, int n, FcChar8** s) {
  static const auto real = Fontconfig().Find<decltype(FcPatternGetString)>("FcPatternGetString");
  return real ? real(p, object, n, s) : FcResultNoMatch;
}

// ListCandidates ignores this result and relies on `index` keeping its preset 0 when nothing is
// written.
FcResult FcPatternGetInteger(const FcPattern* p, const char* object, int n, int* i) {
  static const auto real = Fontconfig().Find<decltype(FcPatternGetInteger)>("FcPatternGetInteger");
  return real ? real(p, object, n, i) : FcResultNoMatch;
}

FcResult FcPatternGetCharSet(const FcPattern* p, const char* object, int n, FcCharSet** c) {
  static const auto real = Fontconfig().Find<decltype(FcPatternGetCharSet)>("FcPatternGetCharSet");
  return real ? real(p, object, n, c) : FcResultNoMatch;
}

FcBool FcConfigSubstitute(FcConfig* config, FcPattern* p, FcMatchKind kind) {
  static const auto real = Fontconfig().Find<decltype(FcConfigSubstitute)>("FcConfigSubstitute");
  return real ? real(config, p, kind) : FcFalse;
}

void FcDefaultSubstitute(FcPattern* pattern) {
  static const auto real = Fontconfig().Find<decltype(FcDefaultSubstitute)>("FcDefaultSubstitute");
  if (real) real(pattern);
}

FcPattern* FcFontMatch(FcConfig* config, FcPattern* p, FcResult* result) {
  static const auto real = Fontconfig().Find<decltype(FcFontMatch)>("FcFontMatch");
  if (real) return real(config, p, result);
  // Callers may read the result as well as the pointer, so both report no match; `result` itself
  // may be null.
  if (result) *result = FcResultNoMatch;
  return nullptr;
}

// A null set makes ListCandidates return with no candidates, and FaceFor then settles on face 0.
FcFontSet* FcFontSort(FcConfig* config, FcPattern* p, FcBool trim, FcCharSet** csp,
                      FcResult* result) {
  static const auto real = Fontconfig().Find<decltype(FcFontSort)>("FcFontSort");
  if (real) return real(config, p, trim, csp, result);
  if (result) *result = FcResultNoMatch;
  return nullptr;
}

void FcFontSetDestroy(FcFontSet* s) {
  static const auto real = Fontconfig().Find<decltype(FcFontSetDestroy)>("FcFontSetDestroy");
  if (real) real(s);
}

FcCharSet* FcCharSetCopy(FcCharSet* src) {
  static const auto real = Fontconfig().Find<decltype(FcCharSetCopy)>("FcCharSetCopy");
  return real ? real(src) : nullptr;
}

void FcCharSetDestroy(FcCharSet* fcs) {
  static const auto real = Fontconfig().Find<decltype(FcCharSetDestroy)>("FcCharSetDestroy");
  if (real) real(fcs);
}

// FcFalse makes FaceFor pass over the candidate.
FcBool FcCharSetHasChar(const FcCharSet* fcs, FcChar32 ucs4) {
  static const auto real = Fontconfig().Find<decltype(FcCharSetHasChar)>("FcCharSetHasChar");
  return real ? real(fcs, ucs4) : FcFalse;
}

int FcStrCmpIgnoreCase(const FcChar8* s1, const FcChar8* s2) {
  static const auto real = Fontconfig().Find<decltype(FcStrCmpIgnoreCase)>("FcStrCmpIgnoreCase");
  // 0 would mean equal, and FontconfigMatch would then accept a font of another family.
  return real ? real(s1, s2) : 1;  // unknown: not the same
}

}  // extern "C"
