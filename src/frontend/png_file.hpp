#pragma once
// PNG files of a picture in memory, compressed by our own deflate (fast_deflate.hpp).
//
// IMG_SavePNG compresses at libpng's default level, which for a full canvas took longer than
// drawing it; a screenshot is mostly looked at once, so speed matters more than size. Each
// row is filtered by its left neighbour ("Sub"), which costs next to nothing and turns flat
// colour into runs; the deflate looks only for those runs and for the row above, in about two
// thirds of the time of zlib's fastest level, and the mid-wave canvas comes out about 370 KB
// (IMG_SavePNG: about 306 KB).
#include <SDL2/SDL.h>

#include <filesystem>
#include <string>
#include <vector>

namespace mf::frontend {

/// The PNG file of `picture` (any pixel format SDL can convert), as bytes: 8-bit RGB when
/// every pixel is opaque or `dropAlpha`, else 8-bit RGBA. Empty when the picture cannot be read.
/// `dropAlpha` is for a window's picture, whose alpha shows nowhere: the renderer's blending
/// leaves a few pixels a shade short of opaque, which would cost the file a fourth channel.
std::vector<unsigned char> EncodePng(SDL_Surface* picture, bool dropAlpha = false);

/// Writes EncodePng(picture, dropAlpha) to `file`. Returns "" or why it failed.
std::string WritePng(SDL_Surface* picture, const std::filesystem::path& file,
                     bool dropAlpha = false);

}  // namespace mf::frontend
