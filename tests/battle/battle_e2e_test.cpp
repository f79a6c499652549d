// The whole battle, played by the game alone: a strong turret in the use slot clears the first
// wave and the store remembers it; the first boss asks for a merged turret.
#include "battle/battle_test_support.hpp"
#include "board/game_controller.hpp"
#include "board/slot.hpp"

namespace mf::test {
namespace {

// The use slot's store key, as the board's content orders its slots.
std::string UseSlotKeyOfTheBoard() {
  Battle probe;
  auto& slots = GameController::instance->slots;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i] && slots[i]->gameObject().name == "SlotForUse") return "Slot_" + std::to_string(i);
  }
  ADD_FAILURE() << "the board has no slot named SlotForUse";
  return "";
}

TEST(BattleEndToEnd, ALevelFiveTurretClearsWaveTwoFromAFreshStore) {
  const std::string key = UseSlotKeyOfTheBoard();
  TempDir dir;
  {
    Battle b([key](Prefs& p) { p.SetInt(key, 5); }, dir.path());
    Game& g = b.director();
    ASSERT_TRUE(b.runUntil([&] { return g.waveCount == 2; }, 6));
    ASSERT_TRUE(b.runUntil([&] { return b.game.store().HasKey("CurrentWave"); }, 90));
    EXPECT_EQ(b.game.store().GetInt("CurrentWave"), 2);
    EXPECT_EQ(g.EnemiesKilled, 10);
    EXPECT_TRUE(g.player);
    EXPECT_EQ(b.game.store().pendingCount(), 0u);  // written out, not only held
  }
  // The next launch on the same folder goes on from it: its first wave is 4.
  Battle next({}, dir.path());
  next.game.RunFor(5.2);
  EXPECT_EQ(next.director().waveCount, 4);
}

// The balance decides this one: the first boss (wave 10) beats a level-1 or level-2 turret on
// its own and falls to a level-3 one, so reaching it takes merging.
TEST(BattleEndToEnd, TheFirstBossNeedsALevelThreeTurret) {
  const std::string key = UseSlotKeyOfTheBoard();
  for (int id : {0, 1, 2}) {
    SCOPED_TRACE("turret level " + std::to_string(id + 1));
    Battle b([&](Prefs& p) {
      p.SetInt(key, id);
      p.SetInt("CurrentWave", 8);
    });
    Game& g = b.director();
    b.runUntil([&] { return !g.player || b.game.store().GetInt("CurrentWave") == 10; }, 150);
    EXPECT_EQ(b.game.store().GetInt("CurrentWave") == 10, id >= 2);
    EXPECT_EQ(bool(g.player), id >= 2);
  }
}

}  // namespace
}  // namespace mf::test
