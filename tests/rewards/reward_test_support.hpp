#pragma once
// What the reward tests look at on the board and among the turrets.
#include <string>
#include <vector>

#include "battle/player.hpp"
#include "board/game_controller.hpp"
#include "board/item.hpp"
#include "board/slot.hpp"
#include "support/game_fixture.hpp"

namespace mf::test {

/// A game whose store says which slots hold what (−1 empty); the other slots stay empty.
inline GameFixture::Options BoardOf(std::vector<int> slotValues, std::uint32_t seed = 1) {
  GameFixture::Options o;
  o.seed = seed;
  o.prepare = [slotValues](Prefs& p) {
    for (int i = 0; i < 10; ++i) {
      p.SetInt("Slot_" + std::to_string(i), i < int(slotValues.size()) ? slotValues[i] : -1);
    }
  };
  return o;
}

/// Slot ids holding a reward box.
inline std::vector<int> BoxSlots() {
  std::vector<int> out;
  GameController* board = GameController::instance.get();
  if (!board) return out;
  for (int id = 0; id < 10; ++id) {
    Ref<Slot> slot = board->GetSlotById(id);
    if (!slot || slot->state != SlotState::Full || !slot->currentItem) continue;
    Item& item = *slot->currentItem;
    if (item.visualRenderer && item.visualRenderer->name.find("Reward") != std::string::npos) {
      out.push_back(id);
    }
  }
  return out;
}

inline int FullSlots() {
  int n = 0;
  for (int id = 0; id < 10; ++id) {
    Ref<Slot> slot = GameController::instance->GetSlotById(id);
    if (slot && slot->state == SlotState::Full) ++n;
  }
  return n;
}

inline int LinesEqual(const Log& log, const std::string& text) {
  int n = 0;
  for (const auto& l : log.lines()) n += l.text == text;
  return n;
}

/// Three Players of the test's own, beside whatever the scene holds: a switched-on one, a
/// switched-off one, and one on an inactive object (which no reward may reach).
struct ExtraTurrets {
  explicit ExtraTurrets(Scene& scene, int damage, float attackRate) {
    for (const char* name : {"TestTurretOn", "TestTurretOff", "TestTurretHidden"}) {
      GameObject& o = scene.CreateObject(name);
      Player& p = o.AddComponent<Player>();
      p.isControllable = false;
      p.damage = damage;
      p.attackRate = attackRate;
      players.push_back(&p);
    }
    players[1]->enabled = false;
    players[2]->gameObject().SetActive(false);
  }
  Player& on() { return *players[0]; }
  Player& off() { return *players[1]; }
  Player& hidden() { return *players[2]; }
  std::vector<Ref<Player>> players;
};

}  // namespace mf::test
