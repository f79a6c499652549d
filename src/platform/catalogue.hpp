#pragma once
// Catalogue: the translations of every text a player reads, in GNU gettext's compiled form
// (a .mo file made by msgfmt from po/<language>.po at build time).
//
//   label.text = Tr("GAME OVER");
//   label.text = Format(Tr("WAVE {0}"), wave);          // a translator may move {0}
//   label.text = Format(TrN("{0} coin", "{0} coins", n), n);
//   label.text = TrC("sound switch", "Music");          // msgctxt tells two "Music" apart
//
// The English text is the key: with no catalogue installed (the default, and every test that
// does not install one) each call returns its English text unchanged. One catalogue serves the
// whole process, as gettext's own does: the language is a setting of the run, chosen once at
// start (see catalogue_language.hpp), not a part of any scene. Never translate store keys,
// object names or tags, only what a player reads.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace mf {

class Catalogue {
 public:
  /// An empty catalogue: every lookup gives its English text.
  Catalogue() = default;

  /// Reads a .mo file (either byte order). On failure returns an empty catalogue and sets
  /// `*why` (when given) to the reason. A file with a translation far longer than its English
  /// (more than 4 times + 32 bytes, per plural form), or with more than 8 plural forms, is
  /// refused whole: it is damaged or made to flood memory.
  static Catalogue Read(const std::filesystem::path& file, std::string* why = nullptr);
  /// The same from the bytes of a .mo file.
  static Catalogue Parse(std::string_view bytes, std::string* why = nullptr);

  /// The translation of `msgid` in `context` ("" for none), or `msgid` when there is none.
  /// The returned view stays valid as long as the catalogue and `msgid`.
  std::string_view Get(std::string_view msgid, std::string_view context = {}) const;
  /// The form of `singular`/`plural` for the count `n` by the catalogue's Plural-Forms
  /// (English rule, n != 1, without a catalogue or a translation).
  std::string_view GetPlural(std::string_view singular, std::string_view plural, std::uint64_t n,
                             std::string_view context = {}) const;

  /// Whether `msgid` (in `context`) has a translation here.
  bool Has(std::string_view msgid, std::string_view context = {}) const;
  /// Number of translated messages, the header not counted.
  std::size_t size() const { return messages_.size(); }
  bool empty() const { return messages_.empty(); }
  /// The language the header names ("Language: de"), "" when none.
  const std::string& language() const { return language_; }
  /// Every translation, keyed as in the file (msgctxt "\x04" msgid; plural ids joined by "\0";
  /// plural forms joined by "\0").
  const std::unordered_map<std::string, std::string>& messages() const { return messages_; }

  /// The catalogue every Tr call reads; empty until Install.
  static const Catalogue& Active();
  /// Makes `catalogue` the active one. Call at start, before any scene is built: texts already
  /// set stay in the language they were made in.
  static void Install(Catalogue catalogue);

  /// Which plural form a count takes under a gettext Plural-Forms expression such as
  /// "n != 1" or "(n==1 ? 0 : n%10>=2 && n%10<=4 ? 1 : 2)"; 0 for an expression it cannot read.
  static std::uint64_t PluralIndex(std::string_view expression, std::uint64_t n);

 private:
  std::unordered_map<std::string, std::string> messages_;
  std::string pluralRule_ = "n != 1";
  std::string language_;
};

/// Marks a text for the catalogue without translating it: for English names that the code also
/// uses as keys (a reward's name) and that are translated where they are shown, with Tr.
constexpr const char* TrMark(const char* msgid) {
  return msgid;
}

/// The active catalogue's translation of `msgid`. The same name marks the text for xgettext.
std::string Tr(std::string_view msgid);
/// The same, in a context (xgettext's msgctxt), for one English word that reads two ways.
std::string TrC(std::string_view context, std::string_view msgid);
/// The form for `n` of a text with a singular and a plural.
std::string TrN(std::string_view singular, std::string_view plural, std::uint64_t n);

/// Fills {0}, {1}, … in `pattern` with the arguments' text (numbers in decimal). "{{" gives
/// "{"; a placeholder without an argument stays as it is, so a translation naming a number the
/// code does not give shows the slip instead of dropping text.
std::string FormatList(std::string_view pattern, const std::string* args, std::size_t count);

namespace detail {
inline std::string FormatArg(std::string_view s) {
  return std::string(s);
}
inline std::string FormatArg(const std::string& s) {
  return s;
}
inline std::string FormatArg(const char* s) {
  return s;
}
template <class T>
requires std::is_integral_v<T> std::string FormatArg(T value) {
  return std::to_string(value);
}
}  // namespace detail

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  const std::string texts[] = {std::string(), detail::FormatArg(args)...};
  return FormatList(pattern, texts + 1, sizeof...(Args));
}

}  // namespace mf
