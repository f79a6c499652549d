#include "content/scene_parts.hpp"

namespace mf::content {
void RegisterBoardAssets(Engine&) {}
void BuildBoard(Scene&) {}
void BuildSettings(Scene&) {}
}  // namespace mf::content
