// The coin balance and the short number text that every amount is shown in.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "board/board_helpers.hpp"
#include "economy/currency_formatter.hpp"
#include "economy/currency_manager.hpp"
#include "platform/text.hpp"

namespace mf::test {
namespace {

struct Shown {
  float value;
  const char* text;
};

class ShortNumber : public ::testing::TestWithParam<Shown> {};

TEST_P(ShortNumber, IsRoundedDownToItsRowsSuffix) {
  EXPECT_EQ(CurrencyFormatter::FormatCurrency(GetParam().value), GetParam().text)
      << "value " << GetParam().value;
}

constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    EveryRow, ShortNumber,
    ::testing::Values(Shown{0, "0"}, Shown{999, "999"}, Shown{-5000, "-5000"},
                      Shown{-2147483648.0f, "-2147483648"}, Shown{1000, "1K"}, Shown{1999, "1K"},
                      Shown{12345, "12K"}, Shown{999999, "999K"}, Shown{1e6f, "1M"},
                      Shown{16777217.0f, "16M"}, Shown{2.5e9f, "2B"},
                      // The first four bounds are 32-bit floats: the float nearest 10^12 and 10^15
                      // already belong to the next row.
                      Shown{999999995904.0f, "0T"}, Shown{999999986991104.0f, "0Q"},
                      Shown{1.5e12f, "1T"}, Shown{7.5e15f, "7Q"}, Shown{2.5e18f, "2Qu"},
                      Shown{3.5e21f, "3S"}, Shown{4.5e24f, "4Sp"}, Shown{5.5e27f, "5O"},
                      Shown{6.5e30f, "6N"}, Shown{7.5e33f, "7D"}, Shown{3e38f, "300Ud"},
                      Shown{1e38f, "99Ud"}, Shown{kFloatMax, "340Ud"}, Shown{kInf, "N/A"},
                      Shown{std::nanf(""), "N/A"}));

// The coin label formats only when the key of its text changes: equal keys must mean equal
// texts, and a new text a new key. Pairs on either side of every kind of edge.
struct Pair {
  float a, b;
};

class TextKey : public ::testing::TestWithParam<Pair> {};

TEST_P(TextKey, IsEqualExactlyWhenTheTextsAre) {
  const auto [a, b] = GetParam();
  EXPECT_EQ(CurrencyFormatter::KeyOf(a) == CurrencyFormatter::KeyOf(b),
            CurrencyFormatter::FormatCurrency(a) == CurrencyFormatter::FormatCurrency(b))
      << a << " (" << CurrencyFormatter::FormatCurrency(a) << ") and " << b << " ("
      << CurrencyFormatter::FormatCurrency(b) << ")";
}

INSTANTIATE_TEST_SUITE_P(
    AcrossEdges, TextKey,
    ::testing::Values(Pair{5, 5}, Pair{5, 6}, Pair{0, -0.0f}, Pair{-5, 5}, Pair{0.5f, 0.5f},
                      Pair{0.5f, 0.25f}, Pair{999, 1000}, Pair{1000, 1999}, Pair{1999, 2000},
                      Pair{999999, 1e6f}, Pair{1e6f, 1999999}, Pair{12345, 12999},
                      Pair{999999995904.0f, 1e12f}, Pair{999999995904.0f, 1.5e12f},
                      Pair{999999986991104.0f, 1e15f}, Pair{7.5e15f, 7.9e15f},
                      Pair{3e38f, kFloatMax}, Pair{kFloatMax, kInf}, Pair{kInf, std::nanf("")},
                      Pair{std::nanf(""), std::nanf("")}, Pair{-1e20f, -1e20f},
                      Pair{-1e20f, -2e20f}, Pair{1e20f, 1e15f}));

TEST(Coins, AFreshStoreGives220) {
  GameFixture game;
  game.Step();
  EXPECT_EQ(CurrencyManager::Instance->currentBalance, 220);
  EXPECT_EQ(game.Get<Text>("CoinText")->text, "220");
}

TEST(Coins, EveryChangeIsStoredFlushedAndShown) {
  TempDir dir;
  GameFixture game(With(SavedGame({}, {{"Coins", 16777217}}), dir.path()));
  game.Step();
  CurrencyManager& coins = *CurrencyManager::Instance;
  EXPECT_EQ(game.Get<Text>("CoinText")->text, "16M");  // shown through a 32-bit float

  coins.AddCurrency(5);
  EXPECT_EQ(game.store().pendingCount(), 0u);
  EXPECT_EQ(StoreFile(dir.path())["Coins"], "16777222");

  coins.SubtractCurrency(16777222 + 5);  // callers check prices; the balance may go negative
  EXPECT_EQ(coins.currentBalance, -5);
  EXPECT_EQ(game.Get<Text>("CoinText")->text, "-5");
  EXPECT_EQ(StoreFile(dir.path())["Coins"], "-5");
  EXPECT_EQ(coins.GetCurrencyBalance(), -5);
}

TEST(Coins, TheLabelCountsUpToAGainAndDropsToASpendingAtOnce) {
  GameFixture game;
  game.Step();
  CurrencyManager& coins = *CurrencyManager::Instance;
  const Text& label = *game.Get<Text>("CoinText");
  coins.AddCurrency(500);
  EXPECT_EQ(coins.currentBalance, 720);  // the balance and the store move at once
  EXPECT_EQ(game.store().GetInt("Coins", 0), 720);
  game.RunFor(CurrencyManager::kCountSeconds / 2);
  const int halfway = std::stoi(label.text);
  EXPECT_GT(halfway, 220);
  EXPECT_LT(halfway, 720);
  coins.AddCurrency(80);  // a gain during the count goes on from what the label reads
  game.Step();
  EXPECT_GE(std::stoi(label.text), halfway);
  game.RunFor(CurrencyManager::kCountSeconds + 0.05);
  EXPECT_EQ(label.text, "800");

  coins.SubtractCurrency(300);
  EXPECT_EQ(label.text, "500");
}

TEST(Coins, ACountPastAThousandShowsEachFramesAmountInThousands) {
  GameFixture game(With(SavedGame({}, {{"Coins", 1500}})));
  game.Step();
  CurrencyManager& coins = *CurrencyManager::Instance;
  const Text& label = *game.Get<Text>("CoinText");
  EXPECT_EQ(label.text, "1K");
  coins.AddCurrency(2000);
  std::vector<std::string> seen{label.text};
  for (int frame = 0; frame < 60; ++frame) {
    game.Step();
    if (label.text != seen.back()) seen.push_back(label.text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1K", "2K", "3K"}));
  coins.SubtractCurrency(3000);  // down to the plain number at once
  EXPECT_EQ(label.text, "500");
}

TEST(Coins, SumsStopAtTheEdgesOfThe32BitRange) {
  GameFixture game(With(SavedGame({}, {{"Coins", INT_MAX - 10}})));
  game.Step();
  CurrencyManager& coins = *CurrencyManager::Instance;
  coins.AddCurrency(INT_MAX);
  EXPECT_EQ(coins.currentBalance, INT_MAX);
  EXPECT_EQ(game.store().GetInt("Coins", 0), INT_MAX);
  coins.AddCurrency(-1);
  EXPECT_EQ(coins.currentBalance, INT_MAX - 1);

  coins.currentBalance = INT_MIN + 3;
  coins.SubtractCurrency(INT_MAX);
  EXPECT_EQ(coins.currentBalance, INT_MIN);
  coins.SubtractCurrency(INT_MIN);  // taking away a negative amount adds it
  EXPECT_EQ(coins.currentBalance, 0);
}

}  // namespace
}  // namespace mf::test
