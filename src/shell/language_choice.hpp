#pragma once
// The player's choice of language: the languages the menu offers, each by its own name, and the
// stored choice, kept under "Language" in the store (a code: "en", "de", "ja", ...).
//
// At start the --lang flag wins, then the stored choice (when its catalogue is there), then the
// environment (see platform/catalogue_language.hpp). A choice made in the menu is stored at once
// and the scene is built again in the new language.
#include <string>
#include <string_view>
#include <vector>

namespace mf {

class Engine;
class Prefs;

struct LanguageName {
  const char* code;  ///< as --lang and the store take it
  const char* name;  ///< in the language itself ("Deutsch"), never translated
};

/// Every language the game has texts for, English first.
const std::vector<LanguageName>& KnownLanguages();

/// The known languages whose catalogue this installation has, English first.
std::vector<LanguageName> OfferedLanguages();

/// The own name of `code` ("" when unknown).
std::string_view LanguageNameOf(std::string_view code);

inline constexpr const char* kLanguageKey = "Language";

/// Applies the stored choice when there is no flag: after the environment's language is in use
/// (UseLanguage), a stored code with a catalogue (or "en") replaces it. Returns the language in
/// use.
std::string UseStoredLanguage(std::string_view flag, const Prefs& prefs);

/// Stores `code` as the player's choice, saves, installs its catalogue and builds the active
/// scene again so every text is in it. An unknown code, or one without a catalogue, changes
/// nothing.
void ChooseLanguage(Engine& engine, const std::string& code);

}  // namespace mf
