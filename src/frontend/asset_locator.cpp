#include "frontend/asset_locator.hpp"

#include <SDL2/SDL.h>

#include <cstdlib>

#ifndef MERGEFORT_SOURCE_ASSETS
#define MERGEFORT_SOURCE_ASSETS ""
#endif
#ifndef MERGEFORT_INSTALLED_ASSETS
#define MERGEFORT_INSTALLED_ASSETS ""
#endif

namespace mf::frontend {

std::vector<std::filesystem::path> AssetSearchPath() {
  std::vector<std::filesystem::path> out;
  if (const char* env = std::getenv("MERGEFORT_ASSETS_DIR"); env && *env) out.emplace_back(env);
  // SDL_GetBasePath needs no SDL_Init and knows the executable's folder on every platform.
  if (char* base = SDL_GetBasePath()) {
    out.push_back(std::filesystem::path(base) / ".." / "share" / "mergefort" / "assets");
    SDL_free(base);
  }
  if (*MERGEFORT_SOURCE_ASSETS) out.emplace_back(MERGEFORT_SOURCE_ASSETS);
  if (*MERGEFORT_INSTALLED_ASSETS) out.emplace_back(MERGEFORT_INSTALLED_ASSETS);
  return out;
}

std::filesystem::path FindAssetsFolder() {
  for (const auto& dir : AssetSearchPath()) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(dir / "icon.svg", ec)) {
      return std::filesystem::weakly_canonical(dir, ec);
    }
  }
  return {};
}

}  // namespace mf::frontend
