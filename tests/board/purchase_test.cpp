// Buying turrets with the buy control, the rising price, and the record of unlocked levels.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>

#include "battle/player.hpp"
#include "board/board_helpers.hpp"
#include "board/game_resources.hpp"
#include "economy/currency_manager.hpp"
#include "platform/image.hpp"
#include "platform/text.hpp"
#include "platform/toast.hpp"
#include "platform/ui_control.hpp"

namespace mf::test {
namespace {

// Reads the live balance, not the stored "Coins" entry, so a fixture must have built the scene
// before this is called.
int Coins() {
  return CurrencyManager::Instance->currentBalance;
}

// Ids run 4, 5, 6, 4, ... over the ten slots, so neighbours differ and a bought turret (id 0)
// stands out. An emptyIndex of -1 matches no slot and gives a completely full board.
std::map<int, int> FullBoardBut(int emptyIndex) {
  std::map<int, int> board;
  for (int i = 0; i < 10; ++i) {
    if (i != emptyIndex) board[i] = 4 + i % 3;
  }
  return board;
}

// The scene's price grows by 20 % a purchase, as the component's own value does.
TEST(Purchase, ThreeInARowCost100Then121Then146AndLeaveThePriceAt176) {
  // The balance is exactly the sum of the three prices, 367, so the third purchase has to succeed
  // with 146 coins against a price of 146.
  GameFixture game(With(SavedGame({}, {{"Coins", 100 + 121 + 146}})));
  game.Step();
  EXPECT_EQ(Board().currentCostText->text, "100");

  for (int expected : {100, 121, 146}) {
    const int before = Coins();
    game.Tap("BuyButton");
    EXPECT_EQ(before - Coins(), expected);
  }
  EXPECT_EQ(Coins(), 0);  // a balance equal to the price is enough
  EXPECT_EQ(Board().currentCost, 176);
  EXPECT_EQ(Board().currentCostText->text, "176");
  EXPECT_EQ(game.store().GetInt("Cost", 0), 176);
  // The three slots may be any, so only their number and the id in each are checked, then that the
  // store agrees with the board.
  std::map<int, int> board = BoardContents();
  EXPECT_EQ(board.size(), 3u);
  for (auto [slot, id] : board) EXPECT_EQ(id, 0) << "slot " << slot;
  EXPECT_EQ(StoredBoard(game.store()), board);
}

TEST(Purchase, PricesRiseByTwentyPercentRoundedUpAndStopAtTheTopOfTheRange) {
  GameFixture game;
  game.Step();
  GameController& board = Board();
  board.incrementPercentage = 0.2f;  // the component's own value, and the scene's
  // Not a plain integer round-up: 100 gives 121 though 20 % more is exactly 120, and 1325 gives
  // 1591 rather than 1590, while 255 gives exactly 306. Exact arithmetic in CalculateNextCost
  // would break this list.
  const std::vector<int> expected = {100, 121, 146, 176,  212,  255,  306,  368,  442,  531,
                                     638, 766, 920, 1104, 1325, 1591, 1910, 2292, 2751, 3302};
  board.currentCost = 100;
  for (std::size_t i = 1; i < expected.size(); ++i) {
    const float next = board.CalculateNextCost();
    EXPECT_EQ(next, static_cast<float>(expected[i])) << "after " << expected[i - 1];
    // Each result becomes the next starting price, so the rounding of every earlier step carries
    // on into the later ones.
    board.currentCost = static_cast<int>(next);
  }

  // Near the top the price stops at 2,147,483,647 instead of wrapping into a negative one.
  game.store().SetInt("Coins", INT_MAX);
  CurrencyManager::Instance->currentBalance = INT_MAX;
  // A fifth more would be 2,400,000,000, which an int cannot hold.
  board.currentCost = 2'000'000'000;
  board.PlaceRandomItem();
  EXPECT_EQ(board.currentCost, INT_MAX);
  // The first purchase left only 147,483,647 coins, too few for a price of INT_MAX, so the balance
  // is refilled. The second then spends all of it and the price stays where it is.
  CurrencyManager::Instance->currentBalance = INT_MAX;
  board.PlaceRandomItem();
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(board.currentCost, INT_MAX);
}

TEST(Purchase, TooFewCoinsIsToldBeforeAFullBoard) {
  // Both reasons to refuse hold at once: no slot is free, and 99 coins are one short of the price
  // of 100. Only the message about coins may appear.
  GameFixture game(With(SavedGame(FullBoardBut(-1), {{"Coins", 99}})));
  game.Step();
  game.Tap("BuyButton");
  EXPECT_EQ(Toast::Of(game.scene()).message(), "You don't have enough coins!");
  EXPECT_FALSE(game.log().Contains("No empty slot available!"));

  // Hidden first, so that the empty message checked below shows that a full board raises no toast
  // of its own, only a log line.
  Toast::Of(game.scene()).Hide();
  CurrencyManager::Instance->AddCurrency(1000);
  game.Tap("BuyButton");
  EXPECT_TRUE(game.log().Contains("No empty slot available!"));
  EXPECT_EQ(Toast::Of(game.scene()).message(), "");
  // 99 + 1000: the refused purchase took nothing, and the price and the board below are unchanged
  // too.
  EXPECT_EQ(Coins(), 1099);
  EXPECT_EQ(Board().currentCost, 100);
  EXPECT_EQ(BoardContents(), FullBoardBut(-1));
}

TEST(Purchase, WithNineFullSlotsTheTurretLandsInTheTenth) {
  // The use slot counts as one of the ten, so a purchase may land there as well when it is the
  // only one free.
  for (int empty : {0, 4, kUseSlot}) {
    GameFixture game(With(SavedGame(FullBoardBut(empty), {{"Coins", 500}}), {},
                          static_cast<std::uint32_t>(7 + empty)));
    game.Step();
    game.Tap("BuyButton");
    EXPECT_EQ(IdIn(empty), 0) << "empty slot " << empty;
    EXPECT_TRUE(Board().AllSlotsOccupied());
  }
}

TEST(Purchase, TheStoredPriceIsWhatTheNextBoardStartsFrom) {
  // The stored price replaces the usual 100: 1000 - 531 leaves 469 coins, and the next price
  // follows from 531.
  GameFixture game(With(SavedGame({}, {{"Cost", 531}, {"Coins", 1000}})));
  game.Step();
  EXPECT_EQ(Board().currentCostText->text, "531");
  game.Tap("BuyButton");
  EXPECT_EQ(Coins(), 469);
  EXPECT_EQ(game.store().GetInt("Cost", 0), 638);
}

// The coins, the price and the new turret reach the disk in one save: a game killed right
// after buying has all three or none.
TEST(Purchase, AGameKilledRightAfterBuyingKeepsCoinsPriceAndTurretInStep) {
  TempDir dir;
  // The purchase runs in a child process because SIGKILL cannot be caught: no destructor and no
  // shutdown save runs, so the file holds only what was written before the kill.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    {
      GameFixture game(With(nullptr, dir.path()));
      game.Step();
      game.Tap("BuyButton");
      std::raise(SIGKILL);
    }
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Any other ending, such as the child's exit code 1, means the kill did not happen and the file
  // would prove nothing.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

  std::map<std::string, std::string> saved = StoreFile(dir.path());
  // 220 coins at the start less the price of 100.
  EXPECT_EQ(saved["Coins"], "120");
  EXPECT_EQ(saved["Cost"], "121");
  int turrets = 0, empty = 0;
  for (int i = 0; i < 10; ++i) {
    // A missing entry reads as an empty string and counts as neither turret nor empty slot, so the
    // two totals also prove that all ten entries were written.
    const std::string value = saved["Slot_" + std::to_string(i)];
    turrets += value == "0";
    empty += value == "-1";
  }
  EXPECT_EQ(turrets, 1);
  EXPECT_EQ(empty, 9);
}

// --- the unlock record ---

Dialog& UnlockDialog() {
  return *Board().NewUnlockedDialog;
}

TEST(Unlock, TheFirstMergeIntoALevelShowsItOnceAndStoresItsName) {
  TempDir dir;
  // Four equal turrets allow two separate merges into the same level, the first new and the second
  // already known.
  GameFixture game(With(SavedGame({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), dir.path()));
  game.Step();
  EXPECT_FALSE(game.store().HasKey("itemsUnlocked"));
  EXPECT_FALSE(UnlockDialog().shown());

  game.Drag("Slot0", "Slot1");
  ASSERT_TRUE(UnlockDialog().shown());
  // The level-2 turret's damage is tuned content: read it from the catalogue.
  const Template* level2 = game.engine.resources.Load<GameResources>("GameResources")->items.at(1);
  const int damage = level2->prototype().GetComponent<Player>()->damage;
  EXPECT_EQ(Board().NewUnlockedItemDamage->text, "DAMAGE: " + std::to_string(damage));
  // Pictures are numbered by id and names by id plus one: two turrets of id 0 merge into id 1,
  // shown as turret_01 and recorded as Turret02.
  EXPECT_EQ(Board().NewUnlockedItemImage->sprite, game.engine.sprites.Get("turret_01"));
  EXPECT_EQ(Board().NextItemImage->sprite, game.engine.sprites.Get("turret_02"));
  EXPECT_EQ(game.store().GetString("itemsUnlocked"), R"(["Turret02"])");
  EXPECT_EQ(StoreFile(dir.path())["itemsUnlocked"], R"(["Turret02"])");  // flushed at once

  // Closed before the second merge, so a dialog shown after it could only come from that merge.
  game.Tap("NewUnlockedCloseButton");
  EXPECT_FALSE(UnlockDialog().shown());
  game.Drag("Slot2", "Slot3");
  EXPECT_EQ(IdIn(3), 1);
  EXPECT_FALSE(UnlockDialog().shown());
  EXPECT_EQ(Board().ItemsUnlocked, std::vector<std::string>{"Turret02"});
}

// The unlock's flush is the only one of such a merge (no level-up at 10 XP): what the file
// holds afterwards is what a crash right after it would leave.
TEST(Unlock, TheFlushOfANewLevelCarriesTheMergedTurret) {
  TempDir dir;
  // Two turrets of id 2 merge into id 3, named Turret04. The one in slot 4 takes no part and must
  // be saved unchanged.
  GameFixture game(With(SavedGame({{0, 2}, {1, 2}, {4, 0}}), dir.path()));
  game.Step();
  game.Drag("Slot0", "Slot1");
  ASSERT_TRUE(UnlockDialog().shown());
  // Read from the file while the game is still running, so a later save at shutdown cannot hide a
  // missing entry.
  std::map<std::string, std::string> saved = StoreFile(dir.path());
  EXPECT_EQ(saved["itemsUnlocked"], R"(["Turret04"])");
  EXPECT_EQ(saved["Slot_0"], "-1");
  EXPECT_EQ(saved["Slot_1"], "3");
  EXPECT_EQ(saved["Slot_4"], "0");
}

TEST(Unlock, AStoredListIsKeptInOrderAndItsLevelsBringNoDialog) {
  GameFixture game(With([](Prefs& p) {
    // The list is deliberately out of numeric order, to show that loading does not sort it, and
    // already holds Turret04, the result of the merge below.
    SavedGame({{0, 2}, {1, 2}})(p);
    p.SetString("itemsUnlocked", R"(["Turret02","Turret04","Turret03"])");
  }));
  game.Step();
  EXPECT_EQ(Board().ItemsUnlocked, (std::vector<std::string>{"Turret02", "Turret04", "Turret03"}));
  game.Drag("Slot0", "Slot1");
  EXPECT_EQ(IdIn(1), 3);
  EXPECT_FALSE(UnlockDialog().shown());
}

TEST(Unlock, TheLastLevelShowsNoNextPicture) {
  // Id 14 is the last in the catalogue, so the merge of two 13s has no following level to picture,
  // and that image's object is switched off.
  GameFixture game(With(SavedGame({{0, 13}, {1, 13}})));
  game.Step();
  game.Drag("Slot0", "Slot1");
  EXPECT_EQ(IdIn(1), 14);
  ASSERT_TRUE(UnlockDialog().shown());
  EXPECT_EQ(Board().NewUnlockedItemImage->sprite, game.engine.sprites.Get("turret_14"));
  EXPECT_FALSE(Board().NextItemImage->gameObject().activeSelf());
  EXPECT_EQ(game.store().GetString("itemsUnlocked"), R"(["Turret15"])");
}

TEST(Unlock, AStoredValueThatIsNoListOfNamesReadsAsNoneWithAnErrorLine) {
  // One wrong element spoils the whole list: for ["a",2] the valid name "a" is dropped as well.
  for (const char* bad : {"{}", "[1]", R"(["a",2])", "Turret02", ""}) {
    GameFixture game(With([bad](Prefs& p) { p.SetString("itemsUnlocked", bad); }));
    game.Step();
    EXPECT_TRUE(Board().ItemsUnlocked.empty()) << bad;
    // Looks for the level and the key name only, so the wording of the error line may change
    // freely.
    bool logged = false;
    for (const auto& line : game.log().lines())
      logged |=
          line.level == Log::Level::Error && line.text.find("itemsUnlocked") != std::string::npos;
    EXPECT_TRUE(logged) << bad;
  }
  // An integer under the key is refused the same way.
  GameFixture game(With([](Prefs& p) { p.SetInt("itemsUnlocked", 3); }));
  game.Step();
  EXPECT_TRUE(Board().ItemsUnlocked.empty());
}

}  // namespace
}  // namespace mf::test
