#pragma once
// GameSight: one look at the battle scene, as a player sees it: the board's slots and what
// stands in each (a turret's level from the badge on its picture, or a reward box), the coin
// balance and the prices on their labels, and the shield panel's health. Nothing here reads a
// game component: only names, active flags, texts, badges and where a tap lands.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bot/short_number.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"

namespace mf {
class Scene;
class GameObject;
}  // namespace mf

namespace mf::bot {

class SceneIndex;

/// What a slot holds: nothing, a reward box, or a turret level counted from 1 as its badge
/// shows it (a bought turret is level 1).
inline constexpr int kEmptySlot = 0;
inline constexpr int kRewardBox = -1;
/// Something whose badge the bot cannot read; left alone.
inline constexpr int kUnreadable = -2;

struct SlotSight {
  std::string_view name;  ///< one of the bot's own slot names, which last as long as the program
  Vector2 tap;            ///< where a press reaches the slot (canvas pixels)
  int level = kEmptySlot;
  bool use = false;  ///< the use slot, whose turret fights
};

/// The parts of the battle scene the bot looks at, found once per scene: the slots with the
/// points a press reaches them at (slots do not move; a camera shake moves the picture by a
/// fraction of a cell) and the labels it reads.
struct BoardLayout {
  struct SlotPlace {
    Ref<GameObject> slot;
    // The bot's own constant names: a look copies them into every sight, so they are views,
    // not strings to copy.
    std::string_view name;
    Vector2 tap;
    bool use = false;
  };
  std::vector<SlotPlace> slots;
  Ref<GameObject> coins, price, shieldCost, shieldHealth;

  /// Finds the parts in `scene` through `index`; false when the board is not (yet) there.
  bool Find(const Scene& scene, const SceneIndex& index);
  /// Every slot found is still present.
  bool intact() const;
};

struct GameSight {
  /// The board's slots that a tap can reach, in the order of their names ("Slot0", …), the use
  /// slot ("SlotForUse") last.
  std::vector<SlotSight> slots;
  int use = -1;  ///< index of the use slot in `slots`, -1 when it cannot be seen

  std::string coinText, priceText, shieldCostText;
  ShortNumber coins, price, shieldCost;
  int health = -1, maxHealth = -1;  ///< from the shield panel's "cur/max"; -1 when unseen

  /// Looks at the scene through its `layout`.
  static GameSight Look(const BoardLayout& layout);
  /// Reads only the shield panel's "cur/max" into `health` and `maxHealth`.
  void ReadHealth(const BoardLayout& layout);

  /// Slots holding something (turrets and boxes).
  int occupied() const;
  /// The first empty slot other than the use slot, or -1.
  int emptyOutsideUse() const;
  bool anyEmpty() const;
  /// The health fraction, or 1 when the panel cannot be read.
  float healthFraction() const;
};

/// What stands in the slot object `slot`: kEmptySlot, kRewardBox, a level, or kUnreadable.
int LevelInSlot(const GameObject& slot);
/// The text of the active, enabled label on `object`, or "" when it has none or is hidden.
std::string LabelOf(const GameObject* object);

}  // namespace mf::bot
