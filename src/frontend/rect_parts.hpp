#pragma once
// The part of a box that lies outside a hole inside it, as four boxes: the rows above the
// hole, the rows below it, then its left and right sides (each as tall as the hole). Any of
// them may be empty (width or height 0 or less); callers skip those. The hole must lie within
// the box (intersect them first).
#include <SDL2/SDL.h>

#include <array>

namespace mf::frontend {

inline std::array<SDL_Rect, 4> PartsAround(const SDL_Rect& box, const SDL_Rect& hole) {
  const int right = box.x + box.w, bottom = box.y + box.h;
  return {SDL_Rect{box.x, box.y, box.w, hole.y - box.y},
          SDL_Rect{box.x, hole.y + hole.h, box.w, bottom - hole.y - hole.h},
          SDL_Rect{box.x, hole.y, hole.x - box.x, hole.h},
          SDL_Rect{hole.x + hole.w, hole.y, right - hole.x - hole.w, hole.h}};
}

}  // namespace mf::frontend
