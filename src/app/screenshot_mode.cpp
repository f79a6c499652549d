// --screenshot FILE: runs the frames asked for (60 by default) and saves one PNG.
#include <iostream>

#include "app/run_modes.hpp"
#ifdef MERGEFORT_HAS_FRONTEND
#include "frontend/frontend.hpp"
#endif

namespace mf {

HeadlessDriver::Screenshot ScreenshotHook(const Options& options) {
#ifdef MERGEFORT_HAS_FRONTEND
  // The font path is copied into the hook, so the hook does not depend on `options` staying alive.
  return [font = options.font](Engine& e, const std::string& file) {
    return frontend::SaveScreenshot(e, file, font);
  };
#else
  (void)options;
  // An empty function, which callers must test before calling.
  return {};
#endif
}

int RunScreenshotMode(RunContext& run) {
  HeadlessDriver::Screenshot screenshot = ScreenshotHook(run.options);
  HeadlessDriver driver(run.engine, std::cout, screenshot);
  // A negative count means --frames was not given; 0 takes the picture without running a frame.
  driver.Frames(run.options.frames < 0 ? 60 : run.options.frames);
  std::string error =
      screenshot ? screenshot(run.engine, run.options.screenshot) : "screenshots are not built in";
  if (error.empty()) return 0;
  std::cerr << "mergefort: " << error << "\n";
  return 1;
}

}  // namespace mf
