/*
 * Turns the command line into an Options value, then checks the font file and reads the tuning
 * numbers before the game is built. The order is parse, check, load: ParseOptions looks only at
 * the words themselves, while CheckFiles and LoadTuning go to the disk with the paths it stored.
 * The first two hand back a message, empty on success, and leave the printing to the caller.
 * LoadTuning prints for itself and hands back an exit code when the run should end there.
 */
#include "app/options.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include "content/tuning_reader.hpp"
#ifdef MERGEFORT_HAS_FRONTEND
#include "frontend/asset_locator.hpp"
#endif

namespace mf {

// Nothing ties this text to ParseOptions or to the defaults in Options, so a new flag or a changed
// default has to be entered here by hand as well.
std::string UsageText() {
  return R"(Usage: mergefort [options]

Merge turrets on the board, defend the fort against waves of knights, archers and mages.

Options:
  --headless          run without a window (tests, scripts, the bot)
  --script FILE       with --headless: run the commands in FILE ('-' reads standard input):
                      tap NAME, press NAME, release NAME, drag FROM TO, point X Y down|move|up,
                      key KEY, wait SECONDS, frames N, dump, shot FILE, quit
  --scene NAME        start in scene NAME (Loading, Menu or Game; default Loading)
  --seed N            seed of the random numbers (default: from the clock)
  --data-dir DIR      where the save lives (default $MERGEFORT_DATA_DIR, else
                      $XDG_DATA_HOME/mergefort, else ~/.local/share/mergefort)
  --font PATH         a TrueType font file to draw text with (default: DejaVu Sans Bold via
                      fontconfig); a path that is no regular file stops with exit code 1
  --lang LANG         the language of the texts: en, de, es, fr, pt_BR, it, pl, ru, tr, ja,
                      zh_CN or ko; default from $LANGUAGE, $LC_ALL, $LC_MESSAGES or $LANG,
                      else English
  --fullscreen        start in desktop fullscreen (F11 or Alt+Enter toggles)
  --renderer NAME     how the window draws: accelerated (SDL's GPU renderer), software (SDL's
                      own, on the CPU) or auto (default: accelerated, unless OpenGL would draw
                      on the CPU itself, as under Xvfb or with llvmpipe: there software)
  --screenshot FILE   render off screen after --frames N frames (default 60), save a PNG, exit
  --frames N          with --headless and no script: run N frames, then quit
  --autoplay          let the bot play
  --minutes M         with --headless --autoplay: game minutes to play (default 30)
  --persona NAME      with --autoplay: how the bot plays: expert (default), newcomer
                      (a person's first games: slower, no shields, plane, doubling or wheel)
                      or taught (the newcomer, buying shields when low, spinning when free)
  --json              with --autoplay: print the summary as one JSON object
  --tuning FILE       play with the game's numbers in FILE (JSON; any subset of the keys
                      that --print-tuning shows) over the shipped assets/tuning.json
  --print-tuning      print the numbers in force (with --tuning, merged) as JSON and exit
  --help              this text
  --version           the version
Each option that takes a value takes it as the next word or after '=' (--seed=3).

Keys: mouse or touch to drag turrets and press buttons, or arrows and Tab to move a yellow
outline, Return or Space to press (on the board: pick up, carry, drop), a gamepad's D-pad,
stick and A alike; Q and E are the battle's test keys (+5 damage, fastest fire); P (Start)
pauses and resumes; Escape (B) closes the dialog on top, else quits; F11 or Alt+Enter toggles
fullscreen.

Environment: MERGEFORT_RASTER_CACHE=DIR keeps the rasterised art in DIR (by default
$XDG_CACHE_HOME/mergefort/rasters or ~/.cache/mergefort/rasters), =off keeps none.

Exit codes: 0 done; 1 the data folder, the save or --font cannot be used (another game holds
it, a save of a newer version), a tuning file has an unknown key or a bad value, no display,
or a name the game's content refers to is missing;
2 a bad flag or script line; 3 the game could not be saved at the end (the reason is on
standard error); 128 + the signal that stopped it (129 SIGHUP, 130 SIGINT, 143 SIGTERM), the
save written as at a quit.
)";
}

namespace {
// True only when the whole word is a number: for "12x" the end pointer stops at the x. The empty
// test is needed because strtoll leaves the end pointer on the terminator of "", which would pass
// as 0. A number too large is clamped to the limits of long long, so callers must check the range
// themselves.
bool ToInt(const std::string& s, long long& out) {
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  return !s.empty() && end && *end == '\0';
}
}  // namespace

// Stops at the first bad word, leaving in `o` what was read before it. A repeated option takes its
// last value, and --help does not end the parse, so a bad flag after it is still an error.
std::string ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // --name=value reads as --name value; an empty value after '=' counts as none.
    std::optional<std::string> inlined;
    // The split is at the first '=', so a value may itself contain one: --seed=3 becomes "--seed"
    // and "3". Words without the leading "--" stay whole.
    if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlined = a.substr(eq + 1);
      a.resize(eq);
    }
    // Set as soon as a branch asks for a value, so that the check after the chain can tell flags
    // from options with values.
    bool valueTaken = false;
    auto value = [&](std::string& into) -> bool {
      valueTaken = true;
      if (inlined) {
        into = *inlined;
        return !into.empty();
      }
      // The next word is taken whatever it looks like, which lets "--script -" work. Advancing `i`
      // here keeps the loop from reading that word again as an option.
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--script") {
      if (!value(o.script)) return "--script needs a file (or -)";
    } else if (a == "--seed") {
      long long n;
      // The order of the tests matters: ToInt sets `n` before the range is compared, and a missing
      // value ends the test before `n` is read. The upper bound is the largest 32-bit value, so
      // the cast below loses nothing.
      if (!value(v) || !ToInt(v, n) || n < 0 || n > 4294967295LL)
        return "--seed needs a whole number from 0 to 4294967295";
      o.seed = static_cast<std::uint32_t>(n);
    } else if (a == "--data-dir") {
      // An empty next word gets through value(), unlike an empty one after '=', hence the second
      // test.
      if (!value(o.dataDir) || o.dataDir.empty()) return "--data-dir needs a folder";
    } else if (a == "--scene") {
      if (!value(o.scene)) return "--scene needs a scene name";
    } else if (a == "--font") {
      if (!value(o.font)) return "--font needs a file";
    } else if (a == "--lang") {
      // Only the characters are checked here: pt_BR passes, de.UTF-8 does not.
      if (!value(o.lang) || o.lang.empty() ||
          o.lang.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_") !=
              std::string::npos)
        return "--lang needs a language code such as de or en";
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--renderer") {
      if (!value(o.renderer) ||
          (o.renderer != "auto" && o.renderer != "software" && o.renderer != "accelerated"))
        return "--renderer needs auto, software or accelerated";
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return "--screenshot needs a file";
    } else if (a == "--frames") {
      long long n;
      // The limit keeps the number within an int. A stored 0 is a real request for no frames; the
      // default of -1 means the option was not given.
      if (!value(v) || !ToInt(v, n) || n < 0 || n > 100000000)
        return "--frames needs a whole number";
      o.frames = static_cast<int>(n);
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--minutes") {
      char* end = nullptr;
      if (!value(v)) return "--minutes needs a number";
      o.minutes = std::strtod(v.c_str(), &end);
      // strtod also accepts "inf" and "nan", and turns 1e999 into infinity, so isfinite has to
      // refuse them. An empty word reads as 0 and fails the last test.
      if (!end || *end || !std::isfinite(o.minutes) || o.minutes <= 0)
        return "--minutes needs a positive number";
    } else if (a == "--persona") {
      if (!value(o.persona) || o.persona.empty()) return "--persona needs a name";
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--tuning") {
      if (!value(o.tuning) || o.tuning.empty()) return "--tuning needs a file";
    } else if (a == "--print-tuning") {
      o.printTuning = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else {
      return "unknown option '" + a + "' (see --help)";
    }
    // Catches words such as --json=1, where the branch set its flag without asking for a value.
    if (inlined && !valueTaken) return a + " takes no value";
  }
  return {};
}

std::string CheckFiles(const Options& o) {
  if (!o.font.empty()) {
    std::error_code ec;
    // Follows symbolic links, so a link to a regular file is accepted.
    const auto status = std::filesystem::status(o.font, ec);
    if (ec || !std::filesystem::exists(status)) return "--font: there is no file '" + o.font + "'";
    if (!std::filesystem::is_regular_file(status))
      return "--font: '" + o.font + "' is not a font file (" +
             (std::filesystem::is_directory(status) ? "a folder" : "not a regular file") + ")";
  }
  return {};
}

std::optional<int> LoadTuning(const Options& o, content::Tuning& out) {
  // Built up in a local copy, so `out` keeps its old contents when a file fails or the numbers are
  // only printed.
  content::Tuning tuning;
  std::filesystem::path shipped;
#ifdef MERGEFORT_HAS_FRONTEND
  // Shipped beside the art; a build without the art plays the defaults, which are the same.
  if (std::filesystem::path folder = frontend::FindAssetsFolder(); !folder.empty())
    shipped = folder / "tuning.json";
#endif
  std::error_code ec;
  // The order decides which wins: the file from --tuning is applied second, over the shipped
  // numbers.
  for (const std::filesystem::path& file : {shipped, std::filesystem::path(o.tuning)}) {
    // An absent shipped file is skipped quietly. Any other path goes on to ApplyTuningFile without
    // a test for existence.
    if (file.empty() || (file == shipped && !std::filesystem::exists(file, ec))) continue;
    if (std::string error = content::ApplyTuningFile(file, tuning); !error.empty()) {
      std::cerr << "mergefort: " << error << "\n";
      return 1;
    }
  }
  if (o.printTuning) {
    std::cout << content::TuningJson(tuning) << std::flush;
    // The 0 is still an answer: main tests whether the optional holds a value, so the program ends
    // here, before the save is opened.
    return 0;
  }
  out = std::move(tuning);
  return std::nullopt;
}

}  // namespace mf
