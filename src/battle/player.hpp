#pragma once
// Player: the battle's shooting and damage-taking unit. One class, two roles: the active
// turret (the switched-on Player on the visual of the item in the use slot: it aims and fires)
// and the player unit (the Player the scene links as Game::player: enemies chase and hit it).
// (Skeleton: fields first; the battle code fills in the operations.)
#include <vector>

#include "platform/audio.hpp"
#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/template.hpp"

namespace mf {

class Player : public Component {
 public:
  int curHealth = 0;
  int maxHealth = 0;
  int damage = 0;
  float attackRate = 0;   ///< least seconds between two shots
  float attackTimer = 0;  ///< scaled game time since the last shot
  float bulletSpeed = 0;
  std::vector<const AudioClip*> ShootSFX;
  std::vector<const AudioClip*> GetHitSFX;
  Vector3 enemyPos;
  Template* bulletPrefab = nullptr;
  Template* deathEffect = nullptr;
  Ref<SpriteRenderer> sr;
  std::vector<Ref<SpriteRenderer>> otherSpriteRenderers;
  int shootSFXNumber = 0;
  bool isControllable = true;
};

}  // namespace mf
