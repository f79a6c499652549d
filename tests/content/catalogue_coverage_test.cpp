// Every text a player can read comes from the catalogue. The game is played in each language
// and each text seen on any label, button or toast, shown or hidden, must be a translation (a
// literal someone forgot to wrap in Tr shows up here in English), every language translates
// every text of the template, and the template that translators work from lists every text the
// sources mark.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "battle/game.hpp"
#include "battle/player.hpp"
#include "battle/ui.hpp"
#include "content/tuning.hpp"
#include "economy/level_manager.hpp"
#include "platform/catalogue.hpp"
#include "platform/catalogue_language.hpp"
#include "platform/prize_wheel.hpp"
#include "platform/text.hpp"
#include "platform/ui_control.hpp"
#include "rewards/drop_reward_manager.hpp"
#include "rewards/new_wave_manager.hpp"
#include "rewards/reward_system.hpp"
#include "shell/language_choice.hpp"
#include "support/game_fixture.hpp"
#include "support/languages.hpp"

namespace mf {
namespace {

const std::filesystem::path kPo = std::filesystem::path(MERGEFORT_SOURCE_DIR) / "po";

// The msgids of a .pot or .po file (the header's empty one left out), contexts joined by \x04.
std::set<std::string> MessageIds(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::set<std::string> ids;
  std::string line, current, context;
  enum { None, Id, Context } reading = None;
  auto unquote = [](const std::string& s) {
    std::string out;
    const std::size_t open = s.find('"'), close = s.rfind('"');
    for (std::size_t i = open + 1; i < close; ++i) {
      if (s[i] == '\\' && i + 1 < close) {
        const char c = s[++i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
      } else {
        out += s[i];
      }
    }
    return out;
  };
  auto finish = [&] {
    if (reading == Id && !current.empty())
      ids.insert(context.empty() ? current : context + '\x04' + current);
    if (reading == Id) context.clear();
    current.clear();
  };
  while (std::getline(in, line)) {
    if (line.starts_with("msgctxt ")) {
      finish();
      reading = Context;
      context = unquote(line);
    } else if (line.starts_with("msgid ")) {
      if (reading != Context) finish();
      reading = Id;
      current = unquote(line);
    } else if (line.starts_with("\"")) {
      if (reading == Id) current += unquote(line);
      if (reading == Context) context += unquote(line);
    } else {
      finish();
      reading = None;
    }
  }
  finish();
  return ids;
}

// Whether a player could read `text` as a translation in `catalogue`: equal to one, or one
// with its {N} filled in.
class Translations {
 public:
  explicit Translations(const Catalogue& catalogue) {
    for (const auto& [id, text] : catalogue.messages()) {
      std::string pattern;
      for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{' && i + 2 < text.size() && std::isdigit(text[i + 1]) &&
            text[i + 2] == '}') {
          pattern += "(.*)";
          i += 2;
        } else if (std::string("\\^$.|?*+()[]{}").find(text[i]) != std::string::npos) {
          pattern += '\\';
          pattern += text[i];
        } else {
          pattern += text[i];
        }
      }
      patterns_.emplace_back(pattern);
    }
  }
  bool Covers(const std::string& text) const {
    // Amounts in short number form, counts, clocks and "994/1000" are no words.
    static const std::regex kNumbers(R"(^[-+ 0-9.,:/%×]*([0-9](K|M|B|T|Q|Qu|S|Sp|O|N|D|Ud))?$)");
    // Controls drawn as symbols: the pause bars, the close cross.
    static const std::set<std::string> kSymbols{"II", "X", "\u266A"};
    if (std::regex_match(text, kNumbers) || kSymbols.contains(text)) return true;
    // The language choice names each language in itself, in every language.
    for (const LanguageName& l : KnownLanguages())
      if (text == l.name) return true;
    for (const std::regex& p : patterns_) {
      if (std::regex_match(text, p)) return true;
    }
    return false;
  }

 private:
  std::vector<std::regex> patterns_;
};

using test::CatalogueOf;
using test::InLanguage;

// What the walk has seen besides the texts: the dialogs shown and the toasts' messages.
struct Shown {
  std::set<std::string> dialogs;
  std::set<std::string> toasts;
};
Shown& WalkShown() {
  static Shown shown;
  return shown;
}

class EveryLanguage : public ::testing::TestWithParam<std::string> {};

// Every text on the scene's objects, active or not, by object name; and which dialog and toast
// show now.
void Collect(const Scene& scene, std::map<std::string, std::string>& seen) {
  for (const auto& object : scene.objects()) {
    if (const Text* text = object->GetComponent<Text>(); text && !text->text.empty()) {
      seen.emplace(text->text, object->name);
      if (object->name == "Toast" && text->enabled) WalkShown().toasts.insert(text->text);
    }
    if (const Dialog* d = object->GetComponent<Dialog>(); d && d->shown())
      WalkShown().dialogs.insert(object->name);
  }
}

// Looks at the dialog shown (and the ones waiting behind it) and closes each in turn.
void CollectAndCloseDialogs(test::GameFixture& game, std::map<std::string, std::string>& seen) {
  for (int guard = 0; guard < 10 && game.scene().ui().AnyDialogOpen(); ++guard) {
    Collect(game.scene(), seen);
    Dialog* shown = game.scene().ui().shownDialog();
    if (!shown) break;
    shown->Hide();
    game.Step();
  }
  Collect(game.scene(), seen);
}

void Play(test::GameFixture& game, double seconds, std::map<std::string, std::string>& seen) {
  for (int frame = 0; frame < seconds * 60; frame += 6) {
    game.Step(6);
    Collect(game.scene(), seen);
  }
}

TEST_P(EveryLanguage, EveryTextShownIsATranslation) {
  InLanguage in(GetParam());
  WalkShown() = {};
  const Translations translations(Catalogue::Active());
  ASSERT_FALSE(translations.Covers("GAME OVER")) << "an English literal must not pass";
  ASSERT_TRUE(translations.Covers(Format(Tr("WAVE {0}"), 12)));

  std::map<std::string, std::string> seen;  // text -> the object that showed it
  {
    test::GameFixture loading({.scene = "Loading"});
    Play(loading, 1, seen);
  }
  {
    test::GameFixture menu({.scene = "Menu"});
    Collect(menu.scene(), seen);
    menu.Tap("LanguageButton");
    CollectAndCloseDialogs(menu, seen);
    menu.Tap("PlayButton");
    Play(menu, 0.5, seen);
  }
  {
    // A first game: the countdown, the guide, a purchase, the wheel, a toast, the pause dialog.
    test::GameFixture game;
    Play(game, 6, seen);
    game.Tap("BuyButton");
    Play(game, 1, seen);
    game.Tap("WheelButton");
    game.Tap("SpinButton");
    Play(game, 7, seen);
    game.Tap("WheelCloseButton");
    game.Tap("WheelButton");  // not ready: the toast tells when
    Collect(game.scene(), seen);
    for (int i = 0; i < 8; ++i) {  // past the coins: the toast says so
      game.Tap("BuyButton");
      Collect(game.scene(), seen);
    }
    game.Tap("PauseButton");
    Collect(game.scene(), seen);
  }
  {
    // A boss wave under way, and a purse too light for the shop.
    test::GameFixture boss({.prepare = [](Prefs& p) {
      p.SetInt("CurrentWave", 8);
      p.SetInt("Slot_9", 6);
      p.SetInt("Coins", 0);
    }});
    boss.Tap("BuyButton");
    Collect(boss.scene(), seen);
    Play(boss, 12, seen);
  }
  {
    // Every toast and every dialog by its own road: the shield too dear, the strongest turret
    // merged, a new turret and a level, each drop reward claimed, the wave's result doubled,
    // the settings and the pause, a win and a lost battle.
    const int top = test::RulesTuning().turrets.levels - 1;
    test::GameFixture game({.prepare = [top](Prefs& p) {
      p.SetInt("Slot_0", top);
      p.SetInt("Slot_1", top);
      p.SetInt("Slot_2", 0);
      p.SetInt("Slot_3", 0);
      p.SetInt("Coins", 0);
      p.SetInt("XP", 1000000);
    }});
    game.Step(2);
    CollectAndCloseDialogs(game, seen);  // the level-up the XP brings
    game.Tap("ShieldUpgradeButton");
    Collect(game.scene(), seen);
    game.Drag("Slot0", "Slot1");
    Collect(game.scene(), seen);
    game.Drag("Slot2", "Slot3");
    CollectAndCloseDialogs(game, seen);
    DropRewardManager& drops = *DropRewardManager::Instance;
    std::set<std::string> claimed;
    for (int i = 0; i < 60 && claimed.size() < drops.rewardSystem->rewards.size(); ++i) {
      drops.ShowRandomReward();
      game.Step();
      Collect(game.scene(), seen);
      if (drops.randomReward) claimed.insert(drops.randomReward->rewardName);
      game.Tap("ClaimButton");
      Collect(game.scene(), seen);
      CollectAndCloseDialogs(game, seen);
    }
    EXPECT_EQ(claimed.size(), drops.rewardSystem->rewards.size()) << "every drop was claimed";
    NewWaveManager::Instance->ShowNewWaveDialog(7);
    game.Step();
    Collect(game.scene(), seen);
    game.Tap("DoubleRewardButton");
    Collect(game.scene(), seen);
    game.Tap("NewWaveCloseButton");
    game.Tap("SettingsButton");
    CollectAndCloseDialogs(game, seen);
    game.Tap("PauseButton");
    Collect(game.scene(), seen);
    game.Tap("ResumeButton");
    if (Dialog* win = Game::game->ui->winScreen->GetComponent<Dialog>()) win->Show();
    game.Step();
    CollectAndCloseDialogs(game, seen);
    ASSERT_TRUE(Game::game->player);
    Game::game->player->TakeDamage(1 << 30);
    Play(game, 3, seen);

    CollectAndCloseDialogs(game, seen);
  }

  std::vector<std::string> english;
  for (const auto& [text, object] : seen) {
    if (!translations.Covers(text)) english.push_back(object + ": \"" + text + "\"");
  }
  EXPECT_TRUE(english.empty()) << "texts not from the catalogue (wrap them in Tr):\n"
                               << ::testing::PrintToString(english);
  EXPECT_GT(seen.size(), 40u) << "the walk should see most of the game's texts";

  // Every dialog of the game and the menu was shown, and the toasts of every road above.
  std::set<std::string> dialogs;
  for (const char* sceneName : {"Game", "Menu"}) {
    test::GameFixture game({.scene = sceneName});
    for (UiControl* c : game.scene().ui().controls())
      if (c->isDialog()) dialogs.insert(c->gameObject().name);
  }
  EXPECT_EQ(WalkShown().dialogs, dialogs);
  EXPECT_GE(WalkShown().toasts.size(), 8u) << ::testing::PrintToString(WalkShown().toasts);
}

TEST_P(EveryLanguage, NamesShownByTheirEnglishKeyAreTranslated) {
  // The wheel's pieces and the drop rewards keep English names, which the code matches on;
  // they are translated where they are shown, so each must be in the catalogue.
  InLanguage in(GetParam());
  test::GameFixture game;
  std::vector<std::string> names;
  for (const auto& object : game.scene().objects()) {  // the wheel waits in a hidden dialog
    if (const PrizeWheel* wheel = object->GetComponent<PrizeWheel>())
      for (const WheelPiece& piece : wheel->pieces) names.push_back(piece.label);
  }
  for (const RewardSystem* list : game.engine.resources.All<RewardSystem>())
    for (const Reward& reward : list->rewards) names.push_back(reward.rewardName);
  ASSERT_GT(names.size(), 6u);
  for (const std::string& name : names) EXPECT_TRUE(Catalogue::Active().Has(name)) << name;
}

TEST_P(EveryLanguage, TranslatesEveryTextOfTheTemplate) {
  const std::string& language = GetParam();
  const Catalogue catalogue = CatalogueOf(language);
  const std::set<std::string> ids = MessageIds(kPo / "mergefort.pot");
  ASSERT_FALSE(ids.empty());
  std::vector<std::string> untranslated;
  for (const std::string& id : ids) {
    if (!catalogue.Has(id)) untranslated.push_back(id);
  }
  EXPECT_TRUE(untranslated.empty()) << ::testing::PrintToString(untranslated);
  EXPECT_EQ(MessageIds(kPo / (language + ".po")), ids)
      << "po/" << language << ".po is behind po/mergefort.pot";
}

TEST_P(EveryLanguage, HeaderNamesItsPluralFormsAndItsReview) {
  // A language without its own plural rule would count like English; one whose texts no native
  // speaker has read must say so where a translator opens the file.
  std::ifstream in(kPo / (GetParam() + ".po"));
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\"Plural-Forms: nplurals="), std::string::npos);
  EXPECT_NE(text.str().find("\"Language: " + GetParam() + "\\n\""), std::string::npos);
  if (GetParam() != "de") {
    EXPECT_NE(text.str().find("# AWAITING REVIEW"), std::string::npos)
        << "a draft says it awaits a native speaker's review";
  }
}

INSTANTIATE_TEST_SUITE_P(CatalogueCoverageTest, EveryLanguage,
                         ::testing::ValuesIn(test::ShippedLanguages()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

TEST(CatalogueCoverageTest, TemplateListsEveryTextTheSourcesMark) {
  // The same extraction as the `pot` build target, into a scratch file.
  if (std::system("xgettext --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xgettext";
  const auto scratch = std::filesystem::temp_directory_path() /
                       ("mergefort-pot-" + std::to_string(::getpid()) + ".pot");
  const std::string command =
      "cd '" MERGEFORT_SOURCE_DIR
      "' && xgettext --language=C++ --from-code=UTF-8 --keyword= "
      "--keyword=Tr --keyword=TrC:1c,2 --keyword=TrN:1,2 --keyword=TrMark --output='" +
      scratch.string() + "' $(find src -name '*.cpp' -o -name '*.hpp' | sort)";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::set<std::string> fresh = MessageIds(scratch);
  std::filesystem::remove(scratch);
  EXPECT_EQ(MessageIds(kPo / "mergefort.pot"), fresh)
      << "po/mergefort.pot is stale: run `cmake --build build --target pot po-merge` and "
         "translate what is new";
}

}  // namespace
}  // namespace mf
