#pragma once
// ContainedRaster: the SVG library run where it cannot take the game with it.
//
// The library (SDL2_image's) trusts its input, and no check of the text in front of it can
// follow every way it reads past an array or draws for minutes. So each raster is made in a
// child process, forked for it: the child rasterises into memory shared with the game and
// exits; a child that crashes, or that is still drawing after kRasterSeconds, or while a stop
// is asked for (SetRasterStopCheck), is killed and its art refused, to be drawn as a
// placeholder. The pixels are the library's own, so the art looks exactly as rasterised in
// process. A child also dies with the game (PR_SET_PDEATHSIG) and at kRasterSeconds + 2 s of CPU
// (past the wall-clock limit, which ends it first when it has a core to itself).
#include <shared_mutex>
#include <string>
#include <string_view>

#include "frontend/sdl_handles.hpp"
#include "platform/sanitizer.hpp"

namespace mf::frontend {

/// The longest one picture may take to rasterise (the largest shipped art takes tens of ms).
/// An AddressSanitizer build draws several times slower, and its tests share a loaded machine:
/// there the limit is four times as long, so shipped art is never refused for the build's
/// slowness.
inline constexpr int kRasterSeconds = kAddressSanitized ? 20 : 5;

/// `svg` rasterised by the SVG library inside `width` × `height` (its proportions kept), as
/// ARGB8888; null, with `*error` set to why, when it could not be. Safe on any thread.
SurfacePtr RasteriseContained(std::string_view svg, int width, int height, std::string* error);

/// Held (shared) around SDL surface work on the threads that rasterise: SDL guards its pixel
/// formats with a spin lock, and a child forked while another thread held it would spin until
/// killed. A fork takes this exclusively for the moment it lasts.
std::shared_lock<std::shared_mutex> HoldOffForks();

/// Asked while a raster is being made: when it answers true the raster is given up at once
/// (a stop signal must not wait for art). Null for none.
void SetRasterStopCheck(bool (*stopRequested)());

}  // namespace mf::frontend
