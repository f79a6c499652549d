#pragma once
// The command line of `mergefort`.
#include <cstdint>
#include <optional>
#include <string>

#include "content/tuning.hpp"

namespace mf {

struct Options {
  bool headless = false;
  std::string script;  ///< --script FILE, "-" for standard input
  std::optional<std::uint32_t> seed;
  std::string dataDir;  ///< --data-dir DIR
  std::string scene;    ///< --scene NAME (default: the first of the build list)
  std::string font;     ///< --font PATH
  std::string lang;     ///< --lang CODE ("" : from the environment)
  bool fullscreen = false;
  std::string renderer = "auto";  ///< --renderer auto|software|accelerated
  std::string screenshot;         ///< --screenshot FILE
  int frames = -1;                ///< --frames N
  bool autoplay = false;
  double minutes = 30;             ///< --minutes M (with --autoplay)
  std::string persona = "expert";  ///< --persona NAME (with --autoplay)
  bool json = false;
  std::string tuning;        ///< --tuning FILE: overrides of the shipped tuning
  bool printTuning = false;  ///< --print-tuning
  bool help = false, version = false;
};

/// Parses argv; returns "" or a message naming the bad argument.
std::string ParseOptions(int argc, char** argv, Options& out);
/// Checks that the files the options name can be used now: --font must be a regular file (a
/// folder or a device such as /dev/zero would hold or crash the text renderer). Returns "" or
/// the message; the program then stops with exit code 1.
std::string CheckFiles(const Options& options);
/// The --help text.
std::string UsageText();

/// The tuning in force: the defaults, then the assets folder's tuning.json when there is one,
/// then --tuning FILE. With --print-tuning it prints that tuning as JSON on standard output and
/// answers 0; a file that cannot be used is named on standard error with its key, and the
/// answer is 1. Without an answer the game goes on with `out`.
std::optional<int> LoadTuning(const Options& options, content::Tuning& out);

}  // namespace mf
