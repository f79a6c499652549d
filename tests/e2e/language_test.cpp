// The language of a run, as a player picks it: the --lang flag, else the choice stored from the
// menu, else the environment.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/prefs.hpp"
#include "support/game_fixture.hpp"
#include "support/languages.hpp"

namespace mf {
namespace {

// Every row starts the binary on a fresh data folder and compares the play label in its dump. An
// unknown name is treated differently by source: '--lang xx' beats LANG=de_DE.UTF-8, yet gives
// English and a complaint, while a stored 'xx' silently gives way to LANGUAGE=de.
TEST(Language, FlagThenEnvironmentPicksTheTexts) {
  struct Case {
    const char* flag;
    const char* env;
    const char* play;  // the menu's play control
    // Checked both ways: the message about a missing catalogue must appear when true and must be
    // absent when false.
    bool complains;
    const char* stored = nullptr;  // the menu's choice in the save
  };
  for (const Case& c : std::initializer_list<Case>{
           {"--lang de", "", "SPIELEN", false},
           {"", "LANGUAGE=de", "SPIELEN", false},
           {"", "LANG=de_DE.UTF-8", "SPIELEN", false},
           {"--lang en", "LANG=de_DE.UTF-8", "PLAY", false},
           {"", "LANG=C.UTF-8", "PLAY", false},
           {"", "LANGUAGE=xx:de", "SPIELEN", false},
           {"--lang xx", "LANG=de_DE.UTF-8", "PLAY", true},
           {"", "LANGUAGE=de", "プレイ", false, "ja"},
           {"", "", "JOUER", false, "fr"},
           {"", "LANGUAGE=de", "PLAY", false, "en"},
           {"", "LANGUAGE=de", "SPIELEN", false, "xx"},  // no such catalogue: passed over
           {"--lang ko", "", "플레이", false, "ja"},
       }) {
    test::TempDir data;
    // The store is local to this block, so it is destroyed before the game opens the same folder.
    if (c.stored) {
      auto store = Prefs::Open(data.path());
      ASSERT_TRUE(store.prefs) << store.error;
      store.prefs->SetString("Language", c.stored);
      ASSERT_TRUE(store.prefs->Save());
    }
    // The four -u options drop the locale variables of the machine running the test, so only the
    // row's own setting can count.
    const std::string cmd =
        std::string("printf 'dump\\nquit\\n' | env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG ") +
        c.env + " " + MERGEFORT_BINARY + " --headless --scene Menu --seed 1 --data-dir '" +
        data.path().string() + "' " + c.flag + " --script - 2>&1";
    std::string out;
    FILE* pipe = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    // A shell pipeline ends with the status of its last command, so this is the game's exit code
    // and not printf's.
    const int status = pclose(pipe);
    SCOPED_TRACE(std::string(c.flag) + " " + c.env + " " + (c.stored ? c.stored : ""));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    std::string line = out.substr(out.find('{'));
    const auto dump = nlohmann::json::parse(line.substr(0, line.find('\n')));
    EXPECT_EQ(dump["texts"]["PlayButtonLabel"], c.play);
    EXPECT_EQ(out.find("no catalogue for the language 'xx'") != std::string::npos, c.complains)
        << out;
  }
}

TEST(Language, TheBotPlaysTheSameGameInEveryLanguage) {
  // The bot finds everything by name and store key, which no language changes.
  auto summary = [](const char* lang) {
    // A new folder for each run, so no run starts from the progress an earlier one saved.
    test::TempDir data;
    const std::string cmd = std::string(MERGEFORT_BINARY) +
                            " --headless --autoplay --minutes 2 --seed 2 --json --lang " + lang +
                            " --data-dir '" + data.path().string() + "' 2>/dev/null";
    std::string out;
    FILE* pipe = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    pclose(pipe);
    // Parses everything from the first brace to the end, so the summary must be the last thing
    // printed; standard error is discarded above.
    auto json = nlohmann::json::parse(out.substr(out.find('{')));
    json.erase("gameSecondsPerWallSecond");  // the speed of this machine, not of the game
    return json;
  };
  const auto english = summary("en");
  // Without a cleared wave, equal summaries would say little about the game played.
  EXPECT_GT(english["wavesCleared"].get<int>(), 0);
  for (const std::string& language : test::ShippedLanguages()) {
    EXPECT_EQ(summary(language.c_str()), english) << language;
  }
}

// A malformed value ends with code 2 even beside --help, whereas the well-formed but unknown 'xx'
// above still runs and exits 0.
TEST(Language, BadFlagValueIsAUsageError) {
  const std::string cmd = std::string(MERGEFORT_BINARY) + " --lang '../de' --help 2>&1";
  // Redirections apply left to right, so only standard output is discarded and error text still
  // reaches the test's output.
  const int status = std::system((cmd + " > /dev/null").c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
}

}  // namespace
}  // namespace mf
