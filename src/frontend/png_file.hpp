#pragma once
// PNG files of a picture in memory, written through zlib at a fast compression level.
//
// IMG_SavePNG compresses at libpng's default level, which for a full canvas took longer than
// drawing it; a screenshot is read once and thrown away, so speed matters more than the last
// few per cent of size. Each row is filtered by its left neighbour ("Sub"), which costs next
// to nothing and lets the fast level compress the flat fills and gradients of the game's art
// to about the size the default level reached without it.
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
