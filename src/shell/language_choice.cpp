/*
 * Narrows a fixed language list to the usable ones and applies the player's choice. A code from
 * the store or the menu passes the same two tests, being in the list and having a catalogue,
 * before UseLanguage sees it.
 */
#include "shell/language_choice.hpp"

#include <algorithm>

#include "platform/catalogue.hpp"
#include "platform/catalogue_language.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"

namespace mf {

namespace {

bool HasCatalogue(std::string_view code) {
  // English counts as present without a search for its catalogue.
  return code == "en" || !FindCatalogue({std::string(code)}, LocaleSearchPath()).empty();
}

std::string InUse() {
  const std::string& language = Catalogue::Active().language();
  // An active catalogue with no language name is reported as English.
  return language.empty() ? "en" : language;
}

}  // namespace

const std::vector<LanguageName>& KnownLanguages() {
  static const std::vector<LanguageName> kKnown = {
      {"en", "English"},  {"de", "Deutsch"},           {"es", "Español"},
      {"fr", "Français"}, {"pt_BR", "Português (BR)"}, {"it", "Italiano"},
      {"pl", "Polski"},   {"ru", "Русский"},           {"tr", "Türkçe"},
      {"ja", "日本語"},   {"zh_CN", "简体中文"},       {"ko", "한국어"},
  };
  return kKnown;
}

std::vector<LanguageName> OfferedLanguages() {
  std::vector<LanguageName> offered;
  for (const LanguageName& l : KnownLanguages())
    if (HasCatalogue(l.code)) offered.push_back(l);
  return offered;
}

std::string_view LanguageNameOf(std::string_view code) {
  // The match is exact: "pt" does not find "pt_BR".
  for (const LanguageName& l : KnownLanguages())
    if (code == l.code) return l.name;
  return {};
}

std::string UseStoredLanguage(std::string_view flag, const Prefs& prefs) {
  // A flag or a missing key leaves the current language alone and just reports it.
  if (!flag.empty() || !prefs.HasKey(kLanguageKey)) return InUse();
  const std::string stored = prefs.GetString(kLanguageKey);
  if (LanguageNameOf(stored).empty() || !HasCatalogue(stored)) return InUse();
  return UseLanguage(stored);
}

void ChooseLanguage(Engine& engine, const std::string& code) {
  if (LanguageNameOf(code).empty() || !HasCatalogue(code)) return;
  engine.prefs().SetString(kLanguageKey, code);
  engine.prefs().Save();
  // The language has to be switched before the scene loads, or the rebuilt texts would still be in
  // the old one.
  UseLanguage(code);
  const std::string scene = engine.scenes().activeName();
  if (!scene.empty()) engine.scenes().LoadScene(scene);
}

}  // namespace mf
