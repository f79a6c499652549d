#include "frontend/frontend.hpp"

#include <SDL2/SDL_image.h>

#include "frontend/offscreen_canvas.hpp"
#include "platform/engine.hpp"

namespace mf::frontend {

int RunWindowed(Engine&, const WindowOptions&) { return 1; }

std::string SaveScreenshot(Engine& engine, const std::filesystem::path& file, const std::string& fontPath) {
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
