// --headless: the driver runs a script (a file, or standard input with "-"), or, with no
// script, a number of frames (600 by default).
#include <fstream>
#include <iostream>

#include "app/run_modes.hpp"
#include "app/stop_signal.hpp"
#include "platform/engine.hpp"

namespace mf {

int RunScriptMode(RunContext& run) {
  HeadlessDriver driver(run.engine, std::cout, ScreenshotHook(run.options));
  driver.stopRequested = StopRequested;
  const std::string& script = run.options.script;
  if (script == "-") return driver.Run(std::cin);
  if (!script.empty()) {
    std::ifstream file(script);
    if (!file) {
      std::cerr << "mergefort: cannot read the script '" << script << "'\n";
      return 2;
    }
    return driver.Run(file);
  }
  const int frames = run.options.frames < 0 ? 600 : run.options.frames;
  for (int i = 0; i < frames && !StopRequested() && !run.engine.quitRequested(); ++i)
    driver.Frames(1);
  return 0;
}

}  // namespace mf
