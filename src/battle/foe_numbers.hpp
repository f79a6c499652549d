#pragma once
// The numbers of one kind of foe, as the tuning keeps them ("enemies.*", "kings.*") and the
// content hands them, whole, to the template's Enemy or King (each is its numbers plus the
// state of a life). Each life adds the wave's bonus on top (WaveNumbers). All zero until set.
namespace mf {

struct EnemyNumbers {
  int health = 0;
  int damage = 0;             ///< per strike or shot
  float moveSpeed = 0;        ///< world units a second
  float attackRate = 0;       ///< least seconds between two attacks
  float attackRange = 0;      ///< world units from its target at which it stops and attacks
  float projectileSpeed = 0;  ///< an arrow's speed, a mage shot's follow speed (0: it strikes)
  bool operator==(const EnemyNumbers&) const = default;
};

/// A boss's: at spawn its health is multiplied and both damages raised.
struct KingNumbers {
  int health = 0;
  int damage1 = 0;  ///< first attack: the blow, the aimed shot or the arrows
  int damage2 = 0;  ///< second attack: each weaving orb
  float moveSpeed = 0;
  float attack1Rate = 0;  ///< seconds between first attacks
  float attack2Rate = 0;  ///< seconds between second attacks
  float attackRange = 0;
  float projectile1Speed = 0;
  float projectile2Speed = 0;
  bool operator==(const KingNumbers&) const = default;
};

}  // namespace mf
