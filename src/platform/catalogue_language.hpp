#pragma once
// Which language the texts are in, and where its compiled catalogue lives.
//
// The choice, first that gives a catalogue wins: the --lang flag ("en" forces English), else
// $LANGUAGE (a colon list, "de:fr"), else $LC_ALL, $LC_MESSAGES, $LANG; else English. A locale
// such as "de_DE.UTF-8@euro" tries "de_DE", then "de"; "C" and "POSIX" mean English, and a name
// that is no plain language tag (a letter, then letters, digits, '_', '-') is passed over.
// Catalogues are <locale folder>/<language>/LC_MESSAGES/mergefort.mo, the folder beside the
// game's assets (see LocaleSearchPath).
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mf {

/// Reads an environment variable; "" when unset. Tests give their own.
using EnvReader = std::function<std::string(const char*)>;
EnvReader ProcessEnvironment();

/// The languages to try, best first, from the flag (may be "") and the environment; an "en"
/// ends the list, since English needs no catalogue. Each locale gives its full name, then its
/// language alone ("pt_BR" then "pt").
std::vector<std::string> WantedLanguages(std::string_view flag, const EnvReader& env);

/// The folders searched for catalogues, in order: $MERGEFORT_LOCALE_DIR, <folder of the
/// executable>/../share/mergefort/locale, the build's locale folder, the installation's.
std::vector<std::filesystem::path> LocaleSearchPath();

/// The first catalogue file for one of `languages` in `folders`; an empty path when none.
std::filesystem::path FindCatalogue(const std::vector<std::string>& languages,
                                    const std::vector<std::filesystem::path>& folders);

/// Chooses and installs the catalogue for the flag and this process's environment. Returns the
/// language in use ("en" when English). A flag naming a language without a catalogue, or a file
/// that cannot be read, leaves English and says so in `*problem` (when given).
std::string UseLanguage(std::string_view flag, std::string* problem = nullptr);

}  // namespace mf
