#include "content/game_content.hpp"

#include "content/scene_parts.hpp"
#include "content/ui_kit.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"

namespace mf::content {

void RegisterGame(Engine& engine) {
  RegisterBoardAssets(engine);
  RegisterBattleAssets(engine);
  RegisterRewardAssets(engine);
  RegisterShellAssets(engine);
  SliceArt(engine);
  auto& scenes = engine.scenes();
  scenes.Register("Assets/Scenes/Loading.scene", BuildLoadingScene);
  scenes.Register("Assets/Scenes/Menu.scene", BuildMenuScene);
  scenes.Register("Assets/Scenes/Game.scene", BuildGameScene);
}

std::vector<std::string> CheckWiring(const Wiring::ArtExists& artExists) {
  Engine probe;
  probe.log.echo = false;  // what it finds is returned, for the caller to say
  RegisterGame(probe);
  return probe.wiring.Check(artExists);
}

}  // namespace mf::content
