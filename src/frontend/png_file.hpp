#pragma once
// PNG files of a picture in memory, compressed by libdeflate.
//
// IMG_SavePNG compresses at libpng's default level, which for a full canvas took longer than
// drawing it; a screenshot is mostly looked at once, so speed matters more than size. Each
// row is filtered by its left neighbour ("Sub"), which costs next to nothing and turns flat
// colour into runs, and libdeflate packs the rows at a fast level in about two thirds of the
// time of zlib's fastest one.
#include <SDL2/SDL.h>

#include <filesystem>
#include <string>

namespace mf::frontend {

/// Writes the PNG file of `picture` (any pixel format SDL can convert) to `file`: 8-bit RGB
/// when every pixel is opaque or `dropAlpha`, else 8-bit RGBA. Returns "" or why it failed.
/// `dropAlpha` is for a window's picture, whose alpha shows nowhere: the renderer's blending
/// leaves a few pixels a shade short of opaque, which would cost the file a fourth channel.
std::string WritePng(SDL_Surface* picture, const std::filesystem::path& file,
                     bool dropAlpha = false);

}  // namespace mf::frontend
