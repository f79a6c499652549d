#pragma once
// The languages the game ships (one po/<language>.po each), and a catalogue put in place for
// one test: the tests that read, draw and fit texts run in every one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/catalogue.hpp"
#include "platform/catalogue_language.hpp"

namespace mf::test {

/// The translated languages, from the po folder, sorted ("de", "es", ..., "zh_CN").
inline std::vector<std::string> ShippedLanguages() {
  std::vector<std::string> languages;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(MERGEFORT_SOURCE_DIR) / "po")) {
    if (entry.path().extension() == ".po") languages.push_back(entry.path().stem().string());
  }
  std::sort(languages.begin(), languages.end());
  return languages;
}

/// English first, then every translation.
inline std::vector<std::string> EveryLanguage() {
  std::vector<std::string> all{"en"};
  for (std::string& l : ShippedLanguages()) all.push_back(std::move(l));
  return all;
}

/// The compiled catalogue of `language`, read as the game reads it.
inline Catalogue CatalogueOf(const std::string& language) {
  const auto file = FindCatalogue({language}, LocaleSearchPath());
  EXPECT_FALSE(file.empty()) << "the build compiles po/" << language << ".po";
  std::string why;
  Catalogue c = Catalogue::Read(file, &why);
  EXPECT_EQ(why, "") << language;
  return c;
}

/// Installs a language's catalogue for one test ("en": none); English again afterwards.
struct InLanguage {
  explicit InLanguage(const std::string& language) {
    if (language != "en") Catalogue::Install(CatalogueOf(language));
  }
  explicit InLanguage(Catalogue c) { Catalogue::Install(std::move(c)); }
  ~InLanguage() { Catalogue::Install({}); }
  InLanguage(const InLanguage&) = delete;
  InLanguage& operator=(const InLanguage&) = delete;
};

}  // namespace mf::test
