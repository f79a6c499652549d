// SPDX-License-Identifier: MIT
// mergefort_icon: draws the game's SVG icon at one size and saves it as a PNG, so the
// package's hicolor icons are made from assets/icon.svg at build time with the same SVG
// loader the game uses, and no drawing program is needed to build.
//
//   mergefort_icon INPUT.svg SIZE OUTPUT.png
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: mergefort_icon INPUT.svg SIZE OUTPUT.png\n");
    return 2;
  }
  const int size = std::atoi(argv[2]);
  if (size < 1 || size > 4096) {
    std::fprintf(stderr, "mergefort_icon: the size must be 1 to 4096, not '%s'\n", argv[2]);
    return 2;
  }
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  if (!in) {
    std::fprintf(stderr, "mergefort_icon: cannot read %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  SDL_Surface* picture = IMG_LoadSizedSVG_RW(in, size, size);
  SDL_RWclose(in);
  if (!picture || picture->w != size || picture->h != size) {
    std::fprintf(stderr, "mergefort_icon: cannot draw %s at %d px: %s\n", argv[1], size,
                 IMG_GetError());
    return 1;
  }
  const int saved = IMG_SavePNG(picture, argv[3]);
  SDL_FreeSurface(picture);
  if (saved != 0) {
    std::fprintf(stderr, "mergefort_icon: cannot write %s: %s\n", argv[3], IMG_GetError());
    return 1;
  }
  return 0;
}
