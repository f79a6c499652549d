#pragma once
// The game's content: registers every scene, template and data asset with an engine.
#include <string>
#include <vector>

#include "platform/wiring.hpp"

namespace mf {
class Engine;
}

namespace mf::content {

/// Registers the build list ("Loading", "Menu", "Game", in that order) and everything the
/// scenes need (templates, the item catalogue, sounds). Call once per engine.
void RegisterGame(Engine& engine);

/// The wiring check of the game's content (Wiring::Check), run in an engine of its own (an
/// in-memory store, its own random): nothing of the engine the game then runs on is touched.
/// Every name the content refers to that is not there, each with its referrer; empty when
/// all are. Without `artExists` sprites are not checked.
std::vector<std::string> CheckWiring(const Wiring::ArtExists& artExists = {});

}  // namespace mf::content
