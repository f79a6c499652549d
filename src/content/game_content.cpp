#include "content/game_content.hpp"

#include "platform/engine.hpp"
#include "platform/scene.hpp"

namespace mf::content {

void RegisterGame(Engine& engine) {
  auto& scenes = engine.scenes();
  scenes.Register("Assets/Scenes/Loading.scene", [](Scene&) {});
  scenes.Register("Assets/Scenes/Menu.scene", [](Scene&) {});
  scenes.Register("Assets/Scenes/Game.scene", [](Scene&) {});
}

}  // namespace mf::content
