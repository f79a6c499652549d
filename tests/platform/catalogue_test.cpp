/*
 * Checks the reading of compiled gettext catalogues and what is built on it: lookups, plural
 * rules, placeholder filling, and the choice of language and file. The tests build their
 * catalogues in memory with one helper, so a broken file is a good one with a byte changed or its
 * end cut off. A refused file gives an empty catalogue, which answers in English. The installed
 * catalogue is shared by the whole process, so the test that sets it puts an empty one back.
 */
#include "platform/catalogue.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "platform/catalogue_language.hpp"

namespace mf {
namespace {

// A .mo file as msgfmt writes it (no hash table), in either byte order.
std::string MoFile(const std::map<std::string, std::string>& messages, bool bigEndian = false) {
  std::string out;
  auto put = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      const int shift = bigEndian ? 8 * (3 - i) : 8 * i;
      out += static_cast<char>((v >> shift) & 0xFF);
    }
  };
  const auto n = static_cast<std::uint32_t>(messages.size());
  // The header is seven 4-byte words, so the first table starts at byte 28. Each table has 8 bytes
  // a message: for one message the tables sit at 28 and 36 and the text starts at 44.
  const std::uint32_t originals = 28, translations = originals + 8 * n;
  std::uint32_t strings = translations + 8 * n;
  put(0x950412de);
  put(0);
  put(n);
  put(originals);
  put(translations);
  put(0);
  put(0);
  std::string pool;
  // Writes one table row, length then offset, and puts the text in the pool. The offset is taken
  // before the pool grows, and the length leaves out the closing NUL: a lone QUIT gets 4 and 44,
  // and its translation starts at 49.
  auto entry = [&](const std::string& s) {
    put(static_cast<std::uint32_t>(s.size()));
    put(strings + static_cast<std::uint32_t>(pool.size()));
    pool += s;
    pool += '\0';
  };
  // Both loops walk the same map, so row i of the two tables belongs to one message; the map also
  // gives the originals sorted, as the format requires.
  for (const auto& [id, text] : messages) entry(id);
  for (const auto& [id, text] : messages) entry(text);
  return out + pool;
}

// Three forms, as Polish counts: 1, 2-4 (not 12-14), the rest.
const char* kHeader =
    "Language: pl\nPlural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && "
    "(n%100<10 || n%100>=20) ? 1 : 2);\n";

TEST(CatalogueTest, ReadsTranslationsContextsAndPluralForms) {
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    std::string why;
    // The plural entry has NULs inside, so it needs explicit lengths (18 and 31); a plain literal
    // would stop at the first one.
    const Catalogue c =
        Catalogue::Parse(MoFile({{"", kHeader},
                                 {"QUIT", "KONIEC"},
                                 {std::string("slider\x04Music"), "Muzyka"},
                                 {std::string("{0} coin\0{0} coins", 18),
                                  std::string("{0} moneta\0{0} monety\0{0} monet", 31)}},
                                bigEndian),
                         &why);
    EXPECT_EQ(why, "");
    EXPECT_EQ(c.language(), "pl");
    // Four entries went in; the one with the empty id is the header and is not counted.
    EXPECT_EQ(c.size(), 3u);
    EXPECT_EQ(c.Get("QUIT"), "KONIEC");
    EXPECT_EQ(c.Get("PLAY"), "PLAY") << "untranslated texts stay English";
    EXPECT_EQ(c.Get("Music"), "Music") << "a context is part of the key";
    EXPECT_EQ(c.Get("Music", "slider"), "Muzyka");
    // 13 ends in 3, but 13 % 100 is neither below 10 nor at least 20, so it takes the third form;
    // 22 passes both tests and takes the second.
    for (auto [n, form] : std::initializer_list<std::pair<int, const char*>>{{1, "{0} moneta"},
                                                                             {3, "{0} monety"},
                                                                             {5, "{0} monet"},
                                                                             {13, "{0} monet"},
                                                                             {22, "{0} monety"}}) {
      EXPECT_EQ(c.GetPlural("{0} coin", "{0} coins", n), std::string_view(form)) << n;
    }
    EXPECT_EQ(c.GetPlural("{0} gem", "{0} gems", 1), "{0} gem");
    EXPECT_EQ(c.GetPlural("{0} gem", "{0} gems", 2), "{0} gems");
  }
}

TEST(CatalogueTest, BrokenFilesGiveAnEmptyCatalogueAndSayWhy) {
  const std::string good = MoFile({{"QUIT", "BEENDEN"}});
  std::string farTable = good;
  // Byte 12 is the low byte of the table's offset: 28 becomes 127, while the file has 57 bytes.
  farTable[12] = '\x7f';  // the originals' table far past the end
  std::string farString = good;
  // The first row starts at 28 with the length, so its offset is at 32: 44 becomes 127.
  farString[32] = '\x7f';  // the first string's offset past the end
  // The cut at 40 keeps the header and the originals' row but leaves just the length half of the
  // translation's row, bytes 36 to 39.
  for (const auto& [name, bytes] :
       std::map<std::string, std::string>{{"empty", ""},
                                          {"text", "msgid \"QUIT\"\nmsgstr \"BEENDEN\"\n........."},
                                          {"table past the end", farTable},
                                          {"string past the end", farString},
                                          {"cut short", good.substr(0, 40)}}) {
    std::string why;
    const Catalogue c = Catalogue::Parse(bytes, &why);
    EXPECT_TRUE(c.empty()) << name;
    EXPECT_NE(why, "") << name;
    EXPECT_EQ(c.Get("QUIT"), "QUIT") << name;
  }
  // A translation far longer than its English floods memory wherever it is drawn; a long
  // one within bounds (four times and a little) is kept.
  std::string why;
  // The limit is four times the English length plus 32 bytes: 44 for the three letters of BUY.
  EXPECT_EQ(Catalogue::Parse(MoFile({{"BUY", std::string(4 * 3 + 32, 'K')}}), &why).size(), 1u);
  EXPECT_EQ(why, "");
  // One overlong entry refuses the whole file, the good QUIT with it. A context adds nothing to
  // the allowance: 45 bytes for BUY is one too many. Plural forms count together with their NULs,
  // so 40 NUL bytes exceed the 36 that a one-letter text allows.
  for (const auto& [name, bytes] : std::map<std::string, std::string>{
           {"long", MoFile({{"QUIT", "BEENDEN"}, {"BUY", std::string(200000, 'K')}})},
           {"long in a context", MoFile({{std::string("shop\x04"
                                                      "BUY"),
                                          std::string(45, 'K')}})},
           {"long plural form", MoFile({{std::string("{0} coin\0{0} coins", 18),
                                         std::string("{0} Münze\0", 11) + std::string(80, 'n')}})},
           {"many plural forms", MoFile({{std::string("a\0b", 3), std::string(40, '\0')}})}}) {
    EXPECT_TRUE(Catalogue::Parse(bytes, &why).empty()) << name;
    EXPECT_NE(why.find("far longer than its English"), std::string::npos) << name << ": " << why;
  }
  // The map runs in name order, so the reason left here is that of the last case, many plural
  // forms; it names the message up to its first NUL.
  EXPECT_EQ(why, "the translation of \"a\" is far longer than its English (40 bytes)");
  EXPECT_TRUE(Catalogue::Read("/nonexistent/mergefort.mo", &why).empty());
  EXPECT_NE(why, "");
}

TEST(CatalogueTest, PluralRules) {
  struct Case {
    const char* rule;
    std::uint64_t n, form;
  };
  // For 100 the six-form rule fails each test, as 100 % 100 is 0, and ends at 5. Trailing text
  // voids a whole rule: n != 1 gives 1 for 2, but 0 with junk behind it.
  for (const Case& c : std::initializer_list<Case>{
           {"n != 1", 1, 0},
           {"n != 1", 0, 1},
           {"(n != 1)", 7, 1},
           {"n>1", 1, 0},  // French: 0 and 1 are singular
           {"n>1", 0, 0},
           {"0", 5, 0},  // Vietnamese: one form
           {"n==1 ? 0 : n==2 ? 1 : 2", 2, 1},
           {"n==1 ? 0 : n==2 ? 1 : 2", 9, 2},
           {"!(n<=1)", 1, 0},
           {"n%0", 3, 0},   // a division by zero reads as the first form
           {"n ==", 1, 0},  // so does a rule that cannot be read
           {"n != 1 junk", 2, 0},
           // Arabic's six forms nest seven levels deep.
           {"(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5)", 100,
            5},
           {"((((((((n != 1))))))))", 2, 1},
       }) {
    EXPECT_EQ(Catalogue::PluralIndex(c.rule, c.n), c.form) << c.rule << " with n = " << c.n;
  }
  // Nesting beyond any real rule reads as the first form instead of exhausting the stack.
  for (const std::string& deep : {std::string(200000, '(') + "n" + std::string(200000, ')'),
                                  std::string(200000, '!') + "n", [] {
                                    std::string chain;
                                    for (int i = 0; i < 100000; ++i) chain += "n==1 ? 0 : ";
                                    return chain + "1";
                                  }()}) {
    // Worked out in full, these rules would come to 2, 1 and 1 for n = 2, so a 0 shows that the
    // rule was given up.
    EXPECT_EQ(Catalogue::PluralIndex(deep, 2), 0u) << deep.substr(0, 20);
  }
}

TEST(CatalogueTest, FormatFillsNumberedPlaceholdersInAnyOrder) {
  EXPECT_EQ(Format("WAVE {0}", 12), "WAVE 12");
  EXPECT_EQ(Format("{1} lädt … {0} %", 40, "Game"), "Game lädt … 40 %");
  EXPECT_EQ(Format("{0}+{0}", "a"), "a+a");
  // A doubled opening brace stands for one plain brace and what follows it is text; the closing
  // pair is not folded.
  EXPECT_EQ(Format("{{0}} {0}", 1), "{0}} 1");
  EXPECT_EQ(Format("{2} {x} {", 1), "{2} {x} {") << "what cannot be filled stays visible";
  EXPECT_EQ(Format("no places", 1), "no places");
}

TEST(CatalogueTest, TrReadsTheInstalledCatalogue) {
  Catalogue::Install(Catalogue::Parse(MoFile({{"", kHeader}, {"QUIT", "KONIEC"}})));
  EXPECT_EQ(Tr("QUIT"), "KONIEC");
  EXPECT_EQ(TrN("{0} coin", "{0} coins", 5), "{0} coins");
  Catalogue::Install({});
  EXPECT_EQ(Tr("QUIT"), "QUIT");
}

TEST(CatalogueTest, LanguageComesFromTheFlagThenTheEnvironment) {
  using List = std::vector<std::string>;
  struct Case {
    const char* flag;
    std::map<std::string, std::string> env;
    List wanted;
  };
  // A flag decides alone. Otherwise LANGUAGE comes first, then the first one set of LC_ALL,
  // LC_MESSAGES and LANG. Encoding and modifier are cut off, and a name with a country is followed
  // by the plain language.
  for (const Case& c : std::initializer_list<Case>{
           {"de", {{"LANG", "fr_FR.UTF-8"}}, {"de"}},
           {"en", {{"LANGUAGE", "de"}}, {}},
           {"", {}, {}},
           {"", {{"LANG", "de_DE.UTF-8"}}, {"de_DE", "de"}},
           {"", {{"LANG", "de_AT.UTF-8@euro"}}, {"de_AT", "de"}},
           {"", {{"LANG", "C.UTF-8"}}, {}},
           {"", {{"LANG", "POSIX"}}, {}},
           {"", {{"LC_ALL", "vi_VN"}, {"LC_MESSAGES", "fr"}, {"LANG", "de"}}, {"vi_VN", "vi"}},
           {"", {{"LC_MESSAGES", "fr"}, {"LANG", "de"}}, {"fr"}},
           {"",
            {{"LANGUAGE", "pt_BR:de"}, {"LANG", "fr_FR.UTF-8"}},
            {"pt_BR", "pt", "de", "fr_FR", "fr"}},
           {"", {{"LANGUAGE", "de:en_GB:fr"}}, {"de"}},  // English ends the list
           {"", {{"LANGUAGE", "::de:"}}, {"de"}},
           // A language name becomes a folder of the search: paths are no languages.
           {"", {{"LANGUAGE", "/abs/dir:de"}}, {"de"}},
           {"", {{"LANGUAGE", "de/../../x"}, {"LANG", "../fr"}}, {}},
           {"", {{"LANG", "sr_RS@latin"}}, {"sr_RS", "sr"}},
       }) {
    const EnvReader env = [&](const char* name) {
      auto it = c.env.find(name);
      return it == c.env.end() ? std::string() : it->second;
    };
    EXPECT_EQ(WantedLanguages(c.flag, env), c.wanted) << "flag '" << c.flag << "'";
  }
}

TEST(CatalogueTest, FindCatalogueTriesLanguagesFirstThenFolders) {
  const auto root =
      std::filesystem::temp_directory_path() / ("mergefort-locale-" + std::to_string(::getpid()));
  auto make = [&](const char* folder, const char* language) {
    const auto dir = root / folder / language / "LC_MESSAGES";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "mergefort.mo") << MoFile({{"QUIT", language}});
    return dir / "mergefort.mo";
  };
  const auto secondDe = make("b", "de");
  const auto firstFr = make("a", "fr");
  const std::vector<std::filesystem::path> folders{root / "a", root / "b"};
  // de_CH is in neither folder; de in the second folder wins over fr in the first, so both folders
  // are tried for one language before the next.
  EXPECT_EQ(FindCatalogue({"de_CH", "de", "fr"}, folders), secondDe);
  EXPECT_EQ(FindCatalogue({"fr", "de"}, folders), firstFr);
  EXPECT_EQ(FindCatalogue({"vi"}, folders), std::filesystem::path());
  EXPECT_EQ(FindCatalogue({}, folders), std::filesystem::path());
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace mf
