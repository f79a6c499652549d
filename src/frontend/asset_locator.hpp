#pragma once
// Where the game's art lives: installed beside the program, in the source tree of a build, or
// in the system data folder.
#include <filesystem>
#include <vector>

namespace mf::frontend {

/// The folders searched for the art, in order:
///   1. $MERGEFORT_ASSETS_DIR, when set (a developer's override);
///   2. <folder of the executable>/../share/mergefort/assets (an installed or relocated copy);
///   3. the source tree's assets/, only for a program that runs from inside its build folder;
///   4. the installation's data folder (CMAKE_INSTALL_FULL_DATADIR/mergefort/assets).
std::vector<std::filesystem::path> AssetSearchPath();

/// The first folder of AssetSearchPath that holds the art (it has icon.svg), or an empty path.
std::filesystem::path FindAssetsFolder();

}  // namespace mf::frontend
