#pragma once
// OffscreenCanvas: a software renderer drawing the 720 × 1280 canvas into memory, for
// screenshots and benchmarks. It needs no display and no video driver at all (SDL's software
// renderer over a surface), so it works on a machine without a screen. One is made on first
// use and kept for the rest of the process, with its caches.
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "frontend/scene_renderer.hpp"
#include "frontend/sdl_handles.hpp"

namespace mf {
class Engine;
}

namespace mf::frontend {

class OffscreenCanvas {
 public:
  static constexpr int kWidth = 720, kHeight = 1280;

  /// The process's canvas, made on first use.
  static OffscreenCanvas& Shared();

  /// "" when the canvas could be made, else why not.
  const std::string& error() const { return error_; }
  /// Draws the engine's active scene with the font of `fontPath` ("" for the system's) and
  /// returns the picture (owned by the canvas, valid until the next Draw), or nullptr with
  /// error() set.
  SDL_Surface* Draw(Engine& engine, const std::string& fontPath = "");
  SceneRenderer* renderer() { return scene_.get(); }

 private:
  OffscreenCanvas();
  std::string error_;
  SurfacePtr surface_;
  RendererPtr renderer_;
  std::unique_ptr<SceneRenderer> scene_;
};

}  // namespace mf::frontend
