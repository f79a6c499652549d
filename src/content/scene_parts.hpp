#pragma once
// The pieces the scenes are put together from. Each subsystem's scene data registers its
// templates and assets once per engine, and builds its objects into a scene.
//
// The "Game" scene is built in this order, which is also the order of the start steps:
// camera and canvas, the board and the economy, the battle, the rewards, the sound settings.
namespace mf {
class Engine;
class Scene;
}  // namespace mf

namespace mf::content {

// board_content.cpp: the catalogue, item templates, board sounds and music.
void RegisterBoardAssets(Engine& engine);
/// The ten slots, "Destroy", the board controller, buy control, coins, level, their dialogs.
void BuildBoard(Scene& scene);
/// The music and sound-effect managers, sources and sliders (built last: their start steps
/// apply the switches after everything else has started).
void BuildSettings(Scene& scene);

// battle_content.cpp: enemies, king, shots, effects, the player unit, HUD, shield, wave dialog.
void RegisterBattleAssets(Engine& engine);
void BuildBattle(Scene& scene);

// rewards_content.cpp: the reward list, drop plane, chest, prize wheel, reward dialog.
void RegisterRewardAssets(Engine& engine);
void BuildRewards(Scene& scene);

// shell_content.cpp: the "Loading" and "Menu" scenes.
void RegisterShellAssets(Engine& engine);
void BuildLoadingScene(Scene& scene);
void BuildMenuScene(Scene& scene);

/// The "Game" scene (game_scene.cpp).
void BuildGameScene(Scene& scene);
/// The main camera object, "Main Camera", tagged "MainCamera", at (0, 0, −10).
void BuildCamera(Scene& scene);

}  // namespace mf::content
