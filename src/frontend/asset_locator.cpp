#include "frontend/asset_locator.hpp"

#include <SDL2/SDL.h>

#include <cstdlib>

#ifndef MERGEFORT_SOURCE_ASSETS
#define MERGEFORT_SOURCE_ASSETS ""
#endif
#ifndef MERGEFORT_INSTALLED_ASSETS
#define MERGEFORT_INSTALLED_ASSETS ""
#endif

#ifndef MERGEFORT_BUILD_TREE
#define MERGEFORT_BUILD_TREE ""
#endif

namespace mf::frontend {

namespace {
// True when `folder` is `tree` or lies inside it.
bool Inside(const std::filesystem::path& folder, const std::filesystem::path& tree) {
  std::error_code ec;
  const auto f = std::filesystem::weakly_canonical(folder, ec),
             t = std::filesystem::weakly_canonical(tree, ec);
  if (ec || t.empty()) return false;
  auto fi = f.begin(), ti = t.begin();
  for (; ti != t.end() && !ti->empty(); ++ti, ++fi)
    if (fi == f.end() || *fi != *ti) return false;
  return true;
}
}  // namespace

std::vector<std::filesystem::path> AssetSearchPath() {
  std::vector<std::filesystem::path> out;
  if (const char* env = std::getenv("MERGEFORT_ASSETS_DIR"); env && *env) out.emplace_back(env);
  // SDL_GetBasePath needs no SDL_Init and knows the executable's folder on every platform.
  std::filesystem::path exeFolder;
  if (char* base = SDL_GetBasePath()) {
    exeFolder = base;
    out.push_back(exeFolder / ".." / "share" / "mergefort" / "assets");
    SDL_free(base);
  }
  // The source tree only for a program that runs from its build folder (the game, the tests):
  // an installed copy must not depend on where it was built.
  if (*MERGEFORT_SOURCE_ASSETS && !exeFolder.empty() && Inside(exeFolder, MERGEFORT_BUILD_TREE))
    out.emplace_back(MERGEFORT_SOURCE_ASSETS);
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
