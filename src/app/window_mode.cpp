// The window, for a person (and for the bot playing in it).
#include <iostream>

#include "app/run_modes.hpp"
#include "app/stop_signal.hpp"
#ifdef MERGEFORT_HAS_FRONTEND
#include "frontend/frontend.hpp"
#endif

namespace mf {

#ifdef MERGEFORT_HAS_FRONTEND
namespace {
frontend::WindowOptions WindowOptionsFor(const RunContext& run) {
  frontend::WindowOptions window;
  window.fontPath = run.options.font;
  window.renderer = run.options.renderer;
  window.fullscreen = run.options.fullscreen;
  // main does not load the scene in this mode, so the window has to be told which one to start.
  window.startScene = run.startScene;
  // The function itself is handed over, not its present answer, so the window can ask again while
  // it runs.
  window.stopRequested = StopRequested;
  return window;
}
}  // namespace
#endif

int RunWindowMode(RunContext& run) {
#ifdef MERGEFORT_HAS_FRONTEND
  return frontend::RunWindowed(run.engine, WindowOptionsFor(run));
#else
  (void)run;
  std::cerr << "mergefort: this build has no window; run it with --headless\n";
  return 1;
#endif
}

}  // namespace mf
