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

/// How art is cut in nine when it is drawn stretched away from its proportions: the margins
/// keep their shape, the middle stretches. All zero: the art is simply scaled.
struct SpriteSlices {
  /// Margins in the art's own units.
  float left = 0, top = 0, right = 0, bottom = 0;
  /// Canvas pixels the margins take on screen (a panel's frame); 0: they follow the picture's
  /// height (a button's round ends at any width).
  float fixedMargin = 0;
  bool any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
};

class Sprite {
 public:
  Sprite(std::string name_, Vector2 worldSize_) : name(std::move(name_)), worldSize(worldSize_) {}
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;
  /// The art file's name without ".svg".
  const std::string name;
  /// Size at scale 1, world units (for UI images: canvas pixels are set by the RectTransform).
  Vector2 worldSize;
  /// Set through SpriteLibrary::Slice; none by default.
  SpriteSlices slices;
};

class SpriteLibrary {
 public:
  /// The one Sprite named `name`, made on first use with `worldSize`.
  const Sprite* Get(std::string_view name, Vector2 worldSize = {1, 1});
  /// Marks the art `name` to be cut in nine by `slices` wherever it is drawn stretched (made
  /// on first use like Get).
  void Slice(std::string_view name, SpriteSlices slices);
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
