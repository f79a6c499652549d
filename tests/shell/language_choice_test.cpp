// The language choice of the menu: what it offers, what a press does to the menu and the store,
// and which choice wins at the next start.
#include "shell/language_choice.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/catalogue.hpp"
#include "platform/catalogue_language.hpp"
#include "platform/text.hpp"
#include "platform/ui_control.hpp"
#include "support/env_guard.hpp"
#include "support/game_fixture.hpp"
#include "support/languages.hpp"

namespace mf::test {
namespace {

TEST(LanguageChoice, TheMenuOffersEveryShippedLanguageByItsOwnName) {
  InLanguage english("en");
  std::vector<std::string> offered;
  for (const LanguageName& l : OfferedLanguages()) offered.push_back(l.code);
  ASSERT_FALSE(offered.empty());
  EXPECT_EQ(offered.front(), "en");
  std::vector<std::string> shipped = EveryLanguage();
  std::sort(offered.begin(), offered.end());
  std::sort(shipped.begin(), shipped.end());
  EXPECT_EQ(offered, shipped) << "each po/<code>.po is offered, and nothing without one";

  GameFixture menu({.scene = "Menu"});
  ASSERT_NE(menu.Get<Text>("LanguageButtonLabel"), nullptr);
  EXPECT_EQ(menu.Get<Text>("LanguageButtonLabel")->text, "English");
  // The choices wait in the hidden dialog, each labelled with its language's own name.
  std::map<std::string, std::string> labels;
  for (const auto& object : menu.scene().objects())
    if (const Text* t = object->GetComponent<Text>()) labels[object->name] = t->text;
  for (const LanguageName& l : OfferedLanguages())
    EXPECT_EQ(labels[std::string("Language_") + l.code + "Label"], l.name) << l.code;
}

TEST(LanguageChoice, APressStoresTheChoiceAndBuildsTheMenuAgainInIt) {
  InLanguage english("en");
  GameFixture menu({.scene = "Menu"});
  menu.Step();
  menu.Tap("LanguageButton");
  menu.Step();
  ASSERT_TRUE(menu.scene().ui().AnyDialogOpen());
  menu.Tap("Language_fr");
  menu.Step(2);
  EXPECT_EQ(menu.store().GetString(kLanguageKey), "fr");
  EXPECT_EQ(Catalogue::Active().language(), "fr");
  EXPECT_FALSE(menu.scene().ui().AnyDialogOpen()) << "the new menu starts with no dialog";
  EXPECT_EQ(menu.Get<Text>("PlayButtonLabel")->text, "JOUER");
  EXPECT_EQ(menu.Get<Text>("LanguageButtonLabel")->text, "Français");
  EXPECT_EQ(menu.store().pendingCount(), 0) << "saved at once";
}

TEST(LanguageChoice, TheFlagWinsThenTheStoredChoiceThenTheEnvironment) {
  InLanguage english("en");
  EnvGuard language("LANGUAGE", "de");
  struct Case {
    const char* flag;
    const char* stored;  // nullptr: no choice stored
    const char* inUse;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"", nullptr, "de"},  // the environment
           {"", "ja", "ja"},     // the stored choice over it
           {"", "en", "en"},     // English is a choice too
           {"", "xx", "de"},     // a code without a catalogue is passed over
           {"", "", "de"},
           {"ko", "ja", "ko"},  // --lang over both
           {"en", "ja", "en"},
       }) {
    SCOPED_TRACE(std::string(c.flag) + " / " + (c.stored ? c.stored : "none"));
    GameFixture game({.scene = "Menu"});
    if (c.stored) game.store().SetString(kLanguageKey, c.stored);
    UseLanguage(c.flag);
    EXPECT_EQ(UseStoredLanguage(c.flag, game.store()), c.inUse);
    EXPECT_EQ(Catalogue::Active().language().empty() ? "en" : Catalogue::Active().language(),
              c.inUse);
  }
}

}  // namespace
}  // namespace mf::test
