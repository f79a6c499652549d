#pragma once
// Which of SDL's renderers draws the window. SDL picks its OpenGL renderer wherever an OpenGL
// driver answers, even one that rasterises on the CPU (Mesa's llvmpipe, softpipe or swrast:
// a virtual machine, CI, a desktop without GPU drivers). There SDL's own software renderer
// costs a third less CPU a frame, so "auto" takes it; the player can ask for either.
#include <SDL2/SDL.h>

#include <string>
#include <string_view>

#include "frontend/sdl_handles.hpp"

namespace mf::frontend {

/// Whether an OpenGL driver's GL_RENDERER string names a rasteriser that runs on the CPU.
bool IsSoftwareRasteriser(std::string_view glRenderer);

struct ChosenRenderer {
  RendererPtr renderer;  ///< nullptr when none could be made (`why` says why)
  std::string why;       ///< one line for the log: which renderer, and why that one
};

/// Makes the window's renderer. `wanted` is "accelerated", "software" or "auto" (accelerated
/// unless its OpenGL driver is a software rasteriser). Without an accelerated renderer the
/// software one is taken whatever was asked.
ChosenRenderer OpenRenderer(SDL_Window* window, const std::string& wanted);

}  // namespace mf::frontend
