#pragma once
// Sprite: a picture of the game's art (assets/NAME.svg). Two renderers show "the same
// picture" exactly when they hold the same Sprite object: the library hands out one Sprite
// per name for the whole run.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"

namespace mf {

class Sprite {
 public:
  Sprite(std::string name_, Vector2 worldSize_) : name(std::move(name_)), worldSize(worldSize_) {}
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;
  /// The art file's name without ".svg".
  const std::string name;
  /// Size at scale 1, world units (for UI images: canvas pixels are set by the RectTransform).
  Vector2 worldSize;
};

class SpriteLibrary {
 public:
  /// The one Sprite named `name`, made on first use with `worldSize`.
  const Sprite* Get(std::string_view name, Vector2 worldSize = {1, 1});
  std::size_t size() const { return sprites_.size(); }
  /// The names of every Sprite made so far, in name order.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : sprites_) out.push_back(entry.first);
    return out;
  }

 private:
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
};

}  // namespace mf
