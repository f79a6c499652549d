#include "frontend/frontend.hpp"

#include <SDL2/SDL_image.h>

#include <cstdio>

#include "frontend/game_window.hpp"
#include "frontend/offscreen_canvas.hpp"
#include "platform/engine.hpp"

namespace mf::frontend {

int RunWindowed(Engine& engine, const WindowOptions& options) {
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
  if (!engine.activeScene()) return "no scene is loaded, so there is nothing to draw";
  OffscreenCanvas& canvas = OffscreenCanvas::Shared();
  SDL_Surface* picture = canvas.Draw(engine, fontPath);
  if (!picture) return canvas.error();
  if (IMG_SavePNG(picture, file.string().c_str()) != 0) {
    return "could not write " + file.string() + ": " + IMG_GetError();
  }
  return "";
}

}  // namespace mf::frontend
