/*
 * Wraps the window and the off-screen canvas in plain calls that report failure as an exit code or
 * a message. The windowed run owns its window for one call, while screenshots go through a shared
 * canvas.
 */
#include "frontend/frontend.hpp"

#include <cstdio>

#include "frontend/game_window.hpp"
#include "frontend/offscreen_canvas.hpp"
#include "frontend/png_file.hpp"
#include "platform/engine.hpp"

namespace mf::frontend {

int RunWindowed(Engine& engine, const WindowOptions& options) {
  // Stays 1 unless the window opened and Run gave its own code.
  int code = 1;
  {
    GameWindow window(engine, options);
    if (window.error().empty()) {
      code = window.Run();
    } else {
      // One line, the same wherever the window could not be had.
      engine.log.Error(window.error());
      if (!engine.log.echo) std::fprintf(stderr, "mergefort: %s\n", window.error().c_str());
    }
  }
  return code;
}

std::string DisplayProblem() {
  return GameWindow::DisplayProblem();
}

std::string SaveScreenshot(Engine& engine, const std::filesystem::path& file,
                           const std::string& fontPath) {
  // Checked first, so without a scene neither the canvas nor the file is touched.
  if (!engine.activeScene()) return "no scene is loaded, so there is nothing to draw";
  OffscreenCanvas& canvas = OffscreenCanvas::Shared();
  SDL_Surface* picture = canvas.Draw(engine, fontPath);
  if (!picture) return canvas.error();
  // A screenshot is what the window shows: no alpha.
  if (std::string why = WritePng(picture, file, true); !why.empty())
    return "could not write " + file.string() + ": " + why;
  return "";
}

}  // namespace mf::frontend
