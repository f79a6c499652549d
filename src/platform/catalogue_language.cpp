/*
 * Turns the --lang flag or the locale variables into an installed catalogue. UseLanguage drives
 * it: WantedLanguages lists the language names to try, LocaleSearchPath lists the folders,
 * FindCatalogue picks the first file that exists, and Catalogue::Read loads it. Whichever way that
 * ends, UseLanguage installs something, an empty catalogue standing for English.
 */
#include "platform/catalogue_language.hpp"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "platform/catalogue.hpp"

#ifndef MERGEFORT_BUILD_LOCALE
#define MERGEFORT_BUILD_LOCALE ""
#endif
#ifndef MERGEFORT_INSTALLED_LOCALE
#define MERGEFORT_INSTALLED_LOCALE ""
#endif

namespace mf {

namespace {

constexpr const char* kDomain = "mergefort.mo";

// A language as locales name it: a letter, then letters, digits, '_' or '-'. The name becomes
// a folder of the path searched, so "/abs/dir" or "../x" must never reach it.
bool PlainLanguageTag(std::string_view name) {
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (name.empty() || name.size() > 32 || !letter(name.front())) return false;
  return std::all_of(name.begin(), name.end(), [&](char c) {
    return letter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// "de_DE.UTF-8@euro" -> {"de_DE", "de"}; "C", "POSIX", "" and what is no language -> {}.
std::vector<std::string> Spellings(std::string_view locale) {
  // The encoding goes before the comparison, so "C.UTF-8" is recognised as "C".
  if (std::size_t cut = locale.find_first_of(".@"); cut != std::string_view::npos)
    locale = locale.substr(0, cut);
  if (locale == "C" || locale == "POSIX" || !PlainLanguageTag(locale)) return {};
  std::vector<std::string> out{std::string(locale)};
  if (std::size_t cut = locale.find('_'); cut != std::string_view::npos)
    out.emplace_back(locale.substr(0, cut));
  return out;
}

}  // namespace

EnvReader ProcessEnvironment() {
  return [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  };
}

// A flag shuts out the environment entirely. With no flag, LANGUAGE "de_DE:en:fr" gives "de_DE",
// "de" and stops at "en", so "fr" is not tried. LANGUAGE comes before the LC_ALL group, whose
// value is added after it.
std::vector<std::string> WantedLanguages(std::string_view flag, const EnvReader& env) {
  std::vector<std::string> locales;
  if (!flag.empty()) {
    locales.emplace_back(flag);
  } else {
    const std::string list = env("LANGUAGE");
    for (std::size_t at = 0; at <= list.size();) {
      std::size_t end = list.find(':', at);
      if (end == std::string::npos) end = list.size();
      // Skips empty entries, as in "de::fr".
      if (end > at) locales.push_back(list.substr(at, end - at));
      at = end + 1;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      if (std::string value = env(name); !value.empty()) {
        locales.push_back(value);
        break;  // LC_ALL overrides LC_MESSAGES overrides LANG, as in the C library
      }
    }
  }
  std::vector<std::string> out;
  for (const std::string& locale : locales) {
    for (std::string& s : Spellings(locale)) {
      if (s == "en" || s.starts_with("en_")) return out;
      out.push_back(std::move(s));
    }
  }
  return out;
}

std::vector<std::filesystem::path> LocaleSearchPath() {
  std::vector<std::filesystem::path> out;
  if (const char* dir = std::getenv("MERGEFORT_LOCALE_DIR"); dir && *dir) out.emplace_back(dir);
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Goes from the program to its folder and one up: /opt/game/bin/mergefort searches
  // /opt/game/share/mergefort/locale.
  if (!ec) out.push_back(exe.parent_path().parent_path() / "share" / "mergefort" / "locale");
  // The build folder's catalogues serve only a program inside that build folder: an installed
  // or unpacked copy never reaches back into the tree it was built from.
  if (*MERGEFORT_BUILD_LOCALE && !ec) {
    const std::filesystem::path build = std::filesystem::path(MERGEFORT_BUILD_LOCALE).parent_path();
    // Compares the paths as text. With the build folder /b, the program /b/bin/game gives
    // "bin/game" and is inside; /usr/bin/game gives "../usr/bin/game" and is not.
    const auto rel = exe.lexically_relative(build);
    if (!rel.empty() && *rel.begin() != "..") out.emplace_back(MERGEFORT_BUILD_LOCALE);
  }
  if (*MERGEFORT_INSTALLED_LOCALE) out.emplace_back(MERGEFORT_INSTALLED_LOCALE);
  return out;
}

std::filesystem::path FindCatalogue(const std::vector<std::string>& languages,
                                    const std::vector<std::filesystem::path>& folders) {
  // Languages form the outer loop, so the first choice in the last folder beats the second choice
  // in the first folder.
  for (const std::string& language : languages) {
    for (const auto& folder : folders) {
      std::error_code ec;
      auto file = folder / language / "LC_MESSAGES" / kDomain;
      if (std::filesystem::is_regular_file(file, ec)) return file;
    }
  }
  return {};
}

std::string UseLanguage(std::string_view flag, std::string* problem) {
  const std::vector<std::string> wanted = WantedLanguages(flag, ProcessEnvironment());
  const std::filesystem::path file = FindCatalogue(wanted, LocaleSearchPath());
  if (file.empty()) {
    // An empty `wanted` is no problem to report, since the flag "en" gives one. A miss that comes
    // from the environment alone also stays silent.
    if (!flag.empty() && !wanted.empty() && problem)
      *problem = "there is no catalogue for the language '" + std::string(flag) +
                 "'; the texts stay in English";
    Catalogue::Install({});
    return "en";
  }
  std::string why;
  Catalogue catalogue = Catalogue::Read(file, &why);
  // The reason text, not an empty catalogue, marks failure: a valid file without messages is empty
  // too.
  if (!why.empty()) {
    if (problem) *problem = "the catalogue " + file.string() + " could not be read (" + why + ")";
    Catalogue::Install({});
    return "en";
  }
  // The folder above LC_MESSAGES names the language.
  std::string language = file.parent_path().parent_path().filename().string();
  Catalogue::Install(std::move(catalogue));
  return language;
}

}  // namespace mf
