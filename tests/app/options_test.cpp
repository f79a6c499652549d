// The command line: every flag that takes a value takes it as the next word or after '=',
// and the same mistakes are refused either way.
#include "app/options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mf::test {
namespace {

// Parses `words` (without the program's name); returns the error, "" when they are good.
std::string Parse(std::vector<std::string> words, Options& out) {
  // ParseOptions receives the usual argument layout, with the program's name in front of the real
  // words.
  words.insert(words.begin(), "mergefort");
  std::vector<char*> argv;
  // The pointers lead into the strings of words, so the vector must not change from here on.
  // Taking words by value gives the parser characters of its own to point at.
  for (std::string& w : words) argv.push_back(w.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), out);
}

TEST(Options, EveryValueFlagTakesItsValueAfterAnEqualsSignToo) {
  // The check is a plain function pointer, which works because the lambdas capture nothing. Two
  // values sit on edges: 4294967295 is the largest 32-bit unsigned number, and /tmp/a=b must be
  // split at its first equals sign only.
  struct Case {
    const char* flag;
    const char* value;
    bool (*holds)(const Options&);
  } cases[] = {
      {"--script", "moves.txt", [](const Options& o) { return o.script == "moves.txt"; }},
      {"--seed", "4294967295", [](const Options& o) { return o.seed == 4294967295u; }},
      {"--data-dir", "/tmp/a=b", [](const Options& o) { return o.dataDir == "/tmp/a=b"; }},
      {"--scene", "Game", [](const Options& o) { return o.scene == "Game"; }},
      {"--font", "f.ttf", [](const Options& o) { return o.font == "f.ttf"; }},
      {"--screenshot", "s.png", [](const Options& o) { return o.screenshot == "s.png"; }},
      {"--frames", "30", [](const Options& o) { return o.frames == 30; }},
      {"--minutes", "2.5", [](const Options& o) { return o.minutes == 2.5; }},
      {"--persona", "newcomer", [](const Options& o) { return o.persona == "newcomer"; }},
      {"--renderer", "software", [](const Options& o) { return o.renderer == "software"; }},
  };
  for (const Case& c : cases) {
    // Each form gets fresh options, so the joined form cannot pass on what the spaced one has set.
    Options spaced, joined;
    EXPECT_EQ(Parse({c.flag, c.value}, spaced), "") << c.flag;
    EXPECT_TRUE(c.holds(spaced)) << c.flag << " " << c.value;
    EXPECT_EQ(Parse({std::string(c.flag) + "=" + c.value}, joined), "") << c.flag;
    EXPECT_TRUE(c.holds(joined)) << c.flag << "=" << c.value;
    // Nothing after '=' is no value: the flag's own message, not an empty setting.
    Options empty;
    // Only the presence of an error is checked here, not its wording.
    EXPECT_NE(Parse({std::string(c.flag) + "="}, empty), "") << c.flag << "=";
  }
}

// Covers a sign, trailing letters, a zero where a positive number is needed, a missing last word,
// and a switch followed by a bare equals sign, which counts as a value even though nothing follows
// it.
TEST(Options, BadValuesAndValuesOnSwitchesAreRefused) {
  struct Case {
    std::vector<std::string> words;
    const char* message;  // a part of the error
  } cases[] = {
      {{"--seed=-1"}, "--seed needs a whole number"},
      {{"--seed=12abc"}, "--seed needs a whole number"},
      {{"--frames=many"}, "--frames needs a whole number"},
      {{"--minutes=0"}, "--minutes needs a positive number"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--json=1"}, "--json takes no value"},
      {{"--help="}, "--help takes no value"},
      {{"--no-such=3"}, "unknown option '--no-such'"},
      {{"--seed"}, "--seed needs a whole number"},
      {{"--renderer=opengl"}, "--renderer needs auto, software or accelerated"},
  };
  for (const Case& c : cases) {
    Options o;
    const std::string error = Parse(c.words, o);
    // Looks for the message anywhere in the error, so text around it may change freely. An
    // accepted command line returns "" and fails here too.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.words[0] << ": " << error;
  }
  // All the switches go into one call, which also shows that none of them swallows the next word
  // as its value.
  Options switches;
  EXPECT_EQ(Parse({"--headless", "--fullscreen", "--autoplay", "--json", "--version"}, switches),
            "");
  EXPECT_TRUE(switches.headless && switches.fullscreen && switches.autoplay && switches.json &&
              switches.version);
}

}  // namespace
}  // namespace mf::test
