// A fall teaches: the end screen tells the wave the keep fell on, the best wave of the game,
// and one tip that fits the board and the purse as they stood at the fall.
#include "board/fall_report.hpp"

#include <gtest/gtest.h>

#include "battle/game.hpp"
#include "battle/player.hpp"
#include "board/board_helpers.hpp"
#include "board/utils.hpp"
#include "platform/text.hpp"

namespace mf::test {
namespace {

std::string Shown(GameFixture& game, const char* name) {
  GameObject* o = game.Find(name);  // found only while the end screen shows
  return o ? o->GetComponent<Text>()->text : "(hidden)";
}

// The keep falls 1 s into the first wave; the end screen shows 2 s later.
void FallInTheFirstWave(GameFixture& game) {
  game.RunFor(6);
  Game::game->player->TakeDamage(1'000'000);
  game.RunFor(2.2);
}

TEST(FallReport, TellsTheWaveTheBestWaveAndStoresTheBest) {
  struct Case {
    const char* what;
    std::map<std::string, int> ints;
    const char* wave;
    const char* best;
    int stored;
  };
  for (const Case& c : {Case{"a new game", {}, "Fell on wave 2", "Best: wave 2", 2},
                        Case{"a best far ahead",
                             {{"CurrentWave", 10}, {"BestWave", 30}},
                             "Fell on wave 12",
                             "Best: wave 30",
                             30},
                        Case{"an old save without a best",
                             {{"CurrentWave", 10}},
                             "Fell on wave 12",
                             "Best: wave 12",
                             12}}) {
    SCOPED_TRACE(c.what);
    GameFixture game(With(SavedGame({}, c.ints)));
    FallInTheFirstWave(game);
    EXPECT_EQ(Shown(game, "EndGameTitle"), "GAME OVER");
    EXPECT_EQ(Shown(game, "EndGameWave"), c.wave);
    EXPECT_EQ(Shown(game, "EndGameBest"), c.best);
    EXPECT_EQ(game.store().GetInt("BestWave", -1), c.stored);
  }
}

TEST(FallReport, TheTipFitsWhatHappened) {
  const int top = [] {
    GameFixture probe;
    return Utils::ItemCount() - 1;
  }();
  struct Case {
    const char* what;
    std::map<int, int> board;  // slot index → turret level; 9 is the use slot
    int coins;
    const char* tip;
  };
  const char* kShield = "A shield upgrade was in reach: tap it when the keep is low";
  const char* kUseBest = "Your best turret was not firing: drag it onto the FIRES slot";
  const char* kMerge = "Two equal turrets waited: merge them into a stronger one";
  const char* kGeneral = "Merge turrets and upgrade the shield to hold out longer";
  for (const Case& c : {
           Case{"coins to spare for a shield", {{9, 3}}, 5000, kShield},
           Case{"the shield comes first", {{9, 1}, {0, 4}, {1, 4}}, 5000, kShield},
           Case{"a better turret off the use slot", {{9, 1}, {0, 3}}, 0, kUseBest},
           Case{"no turret firing", {{2, 1}}, 0, kUseBest},
           Case{"a pair", {{9, 3}, {0, 1}, {4, 1}}, 0, kMerge},
           Case{"a pair with the firing one", {{9, 2}, {5, 2}}, 0, kMerge},
           Case{"a pair at the top merges no more", {{9, top}, {0, top}}, 0, kGeneral},
           Case{"nothing left to do", {{9, 3}, {0, 2}, {1, 1}}, 0, kGeneral},
       }) {
    SCOPED_TRACE(c.what);
    GameFixture game(With(SavedGame(c.board, {{"Coins", c.coins}, {"guideStep", 5}})));
    FallInTheFirstWave(game);
    EXPECT_EQ(Shown(game, "EndGameTip"), c.tip);
  }
}

}  // namespace
}  // namespace mf::test
