#pragma once
// The game's content: registers every scene, template and data asset with an engine.
namespace mf {
class Engine;
}

namespace mf::content {

/// Registers the build list ("Loading", "Menu", "Game", in that order) and everything the
/// scenes need (templates, the item catalogue, sounds). Call once per engine.
void RegisterGame(Engine& engine);

}  // namespace mf::content
