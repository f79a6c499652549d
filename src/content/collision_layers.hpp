#pragma once
// The battle's collision layers: which shapes can touch at all. Of the battle's own layers
// only the pairs some handler acts on are set to meet: a player's shot and a foe, a player's
// shot and a foe's shot it can shoot down, a foe's shot and the keep. Shot against shot of
// the same side, a foe against a foe's shot, a bullet against a shot it cannot shoot down are
// never formed. The board's slots and bin are only for the pointer's point queries, which
// ignore layers: their layer meets none, so the physics step never places them. Layer 0
// (every shape the content leaves alone: the drop plane) meets every layer, as if there were
// none, so the shots' handlers still hear about anything placed there.
#include <cstdint>

#include "platform/collider2d.hpp"

namespace mf::content {

enum class CollisionLayer : std::uint8_t {
  Default = 0,
  Foe = 1,              ///< enemies and kings
  Keep = 2,             ///< the player unit
  PlayerShot = 3,       ///< the turret's bullets
  FoeShot = 4,          ///< foes' shots that cannot be shot down
  HittableFoeShot = 5,  ///< foes' shots a bullet can shoot down
  Board = 6,            ///< the board's slots and bin: found by point queries, touch nothing
};

constexpr std::uint32_t LayerBit(CollisionLayer l) {
  return 1u << static_cast<std::uint8_t>(l);
}

/// The layers `layer` meets.
constexpr std::uint32_t MeetsOf(CollisionLayer layer) {
  using L = CollisionLayer;
  constexpr std::uint32_t kDefault = LayerBit(L::Default);
  switch (layer) {
    case L::Foe:
      return kDefault | LayerBit(L::PlayerShot);
    case L::Keep:
      return kDefault | LayerBit(L::FoeShot) | LayerBit(L::HittableFoeShot);
    case L::PlayerShot:
      return kDefault | LayerBit(L::Foe) | LayerBit(L::HittableFoeShot);
    case L::FoeShot:
      return kDefault | LayerBit(L::Keep);
    case L::HittableFoeShot:
      return kDefault | LayerBit(L::Keep) | LayerBit(L::PlayerShot);
    case L::Board:
      return 0;
    case L::Default:
      break;
  }
  return 0xffffffffu;
}

/// Puts `shape` on `layer`; returns it, for setting its size on the same line.
inline Collider2D& PutOnLayer(Collider2D& shape, CollisionLayer layer) {
  shape.SetCollisionLayer(static_cast<std::uint8_t>(layer), MeetsOf(layer));
  return shape;
}

}  // namespace mf::content
