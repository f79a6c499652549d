#pragma once
// GameResources: the item catalogue, a data asset registered under "GameResources".
//
// The item id of a turret is its index in `items`: id 0 is the turret that is bought, merging
// two items of id k gives id k + 1, and the last id is items.size() − 1. Each template's root
// carries a SpriteRenderer (its picture) and a switched-off Player (its turret values).
#include <vector>

#include "platform/asset.hpp"
#include "platform/template.hpp"

namespace mf {

class GameResources : public Asset {
 public:
  explicit GameResources(std::string name = "GameResources") : Asset(std::move(name)) {}

  /// The catalogue, in id order. Templates live as long as the engine.
  std::vector<Template*> items;
};

}  // namespace mf
