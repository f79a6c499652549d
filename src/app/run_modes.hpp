#pragma once
// The ways `mergefort` runs once the game is set up, one file each:
//   screenshot_mode.cpp  --screenshot FILE: a number of frames, then one PNG
//   bot_mode.cpp         --autoplay: the bot plays, headless or in the window, then a summary
//   script_mode.cpp      --headless: a script of driver commands, or a number of frames
//   window_mode.cpp      the window, for a person
// main.cpp parses the command line, opens the store, builds the game, checks its wiring and
// picks one of these; each returns the exit code of its run (0, 1 or 2), before the final save.
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/headless_driver.hpp"
#include "app/options.hpp"

namespace mf {

class Engine;

/// What every mode gets: the game, the command line and what main settled from it.
struct RunContext {
  Engine& engine;
  const Options& options;
  std::uint32_t seed;
  std::filesystem::path dataDir;
  std::string startScene;
};

int RunScreenshotMode(RunContext& run);
int RunBotMode(RunContext& run);
int RunScriptMode(RunContext& run);
int RunWindowMode(RunContext& run);

/// The `shot` command and --screenshot: empty when this build has no front end.
HeadlessDriver::Screenshot ScreenshotHook(const Options& options);
/// False (after one line on standard error) when --persona names no bot persona, or this
/// build has no bot; checked before the store opens.
bool BotOptionsAreSound(const Options& options);

}  // namespace mf
