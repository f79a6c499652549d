/*
 * Keeps one heap-made Sprite per name in a map, so pointers handed out stay valid as it grows; a
 * later Get with another worldSize changes nothing.
 */
#include "platform/sprite.hpp"

namespace mf {

const Sprite* SpriteLibrary::Get(std::string_view name, Vector2 worldSize) {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second.get();
  auto sprite = std::make_unique<Sprite>(std::string(name), worldSize);
  const Sprite* out = sprite.get();
  sprites_.emplace(std::string(name), std::move(sprite));
  return out;
}

void SpriteLibrary::Slice(std::string_view name, SpriteSlices slices) {
  Get(name);
  sprites_.find(name)->second->slices = slices;
}

}  // namespace mf
