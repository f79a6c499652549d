#include "content/scene_parts.hpp"

namespace mf::content {
void RegisterRewardAssets(Engine&) {}
void BuildRewards(Scene&) {}
}  // namespace mf::content
