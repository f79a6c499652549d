#pragma once
// PNG files of a picture in memory, written through zlib at a fast compression level.
//
// IMG_SavePNG compresses at libpng's default level, which for a full canvas took longer than
// drawing it; a screenshot is mostly looked at once, so speed matters more than size. Each
// row is filtered by its left neighbour ("Sub"), which costs next to nothing and lets the
// fastest level keep the file about half as large again as IMG_SavePNG's, in a third of the
// time.
#include <SDL2/SDL.h>

#include <filesystem>
#include <string>
#include <vector>

namespace mf::frontend {

/// The PNG file of `picture` (any pixel format SDL can convert), as bytes: 8-bit RGB when
/// every pixel is opaque, else 8-bit RGBA. Empty when the picture cannot be read.
std::vector<unsigned char> EncodePng(SDL_Surface* picture);

/// Writes EncodePng(picture) to `file`. Returns "" or why it failed.
std::string WritePng(SDL_Surface* picture, const std::filesystem::path& file);

}  // namespace mf::frontend
