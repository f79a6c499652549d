/*
 * Renders an engine's active scene into a memory surface through SDL's software renderer. The
 * constructor makes the surface, then the renderer over it; a failure there leaves a message that
 * makes later Draw calls return nullptr at once. The scene renderer waits for the first Draw that
 * has a scene and is then reused.
 */
#include "frontend/offscreen_canvas.hpp"

#include "frontend/asset_locator.hpp"
#include "platform/engine.hpp"

namespace mf::frontend {

OffscreenCanvas& OffscreenCanvas::Shared() {
  static OffscreenCanvas canvas;
  return canvas;
}

OffscreenCanvas::OffscreenCanvas() {
  surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface_) {
    error_ = std::string("could not make the off-screen picture: ") + SDL_GetError();
    return;
  }
  renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
  if (!renderer_) {
    error_ = std::string("could not make the off-screen renderer: ") + SDL_GetError();
    return;
  }
}

SDL_Surface* OffscreenCanvas::Draw(Engine& engine, const std::string& fontPath) {
  if (!error_.empty()) return nullptr;
  Scene* scene = engine.activeScene();
  if (!scene) {
    error_ = "";
    return nullptr;
  }
  if (!scene_) {
    std::filesystem::path assets = FindAssetsFolder();
    // A missing folder is only logged: the scene renderer is still made, with the empty path.
    if (assets.empty())
      engine.log.Error("The game's art was not found; set MERGEFORT_ASSETS_DIR to its folder.");
    scene_ = std::make_unique<SceneRenderer>(renderer_.get(), assets, fontPath, &engine.log);
    scene_->extrapolateTrails = true;
    scene_->singlePictures = true;
  } else {
    scene_->SetFontPath(fontPath, &engine.log);
  }
  scene_->Draw(*scene);
  // SDL may hold draw commands back, so they are run before the pixels are handed out.
  SDL_RenderFlush(renderer_.get());
  return surface_.get();
}

}  // namespace mf::frontend
