#pragma once
// The game's content: registers every scene, template and data asset with an engine.
#include <string>
#include <vector>

#include "content/tuning.hpp"
#include "platform/wiring.hpp"

namespace mf {
class Engine;
}

namespace mf::content {

/// Registers the build list ("Loading", "Menu", "Game", in that order) and everything the
/// scenes need (templates, the item catalogue, sounds), every number taken from `tuning`
/// (a copy is kept with the engine for the scenes, see TuningOf). Call once per engine.
void RegisterGame(Engine& engine, const Tuning& tuning = {});

/// The tuning the game was registered with on `engine`; the defaults when RegisterGame has
/// not run on it. Valid as long as the engine.
const Tuning& TuningOf(const Engine& engine);

/// The wiring check of the game's content (Wiring::Check), run in an engine of its own (an
/// in-memory store, its own random): nothing of the engine the game then runs on is touched.
/// Every name the content refers to that is not there, each with its referrer; empty when
/// all are. Without `artExists` sprites are not checked.
std::vector<std::string> CheckWiring(const Wiring::ArtExists& artExists = {});

}  // namespace mf::content
