#include "content/game_content.hpp"

#include <memory>

#include "content/scene_parts.hpp"
#include "content/ui_kit.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"

namespace mf::content {

namespace {
constexpr const char* kTuningAsset = "Tuning";

// The tuning in force, kept among the engine's data assets so each scene builder finds it.
class TuningAsset : public Asset {
 public:
  explicit TuningAsset(const Tuning& tuning) : Asset(kTuningAsset), values(tuning) {}
  Tuning values;
};
}  // namespace

const Tuning& TuningOf(const Engine& engine) {
  static const Tuning kDefaults;
  const auto* asset = engine.resources.Load<TuningAsset>(kTuningAsset);
  return asset ? asset->values : kDefaults;
}

void RegisterGame(Engine& engine, const Tuning& tuning) {
  engine.resources.Add(std::make_unique<TuningAsset>(tuning));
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
