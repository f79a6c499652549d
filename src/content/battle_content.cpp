#include "content/scene_parts.hpp"

namespace mf::content {
void RegisterBattleAssets(Engine&) {}
void BuildBattle(Scene&) {}
}  // namespace mf::content
