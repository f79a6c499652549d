// The coin a killing blow throws to the coin label, and the rule that no look of the battle
// (coins, damage numbers) draws from the game's random numbers.
#include "battle/flying_coins.hpp"

#include "battle/battle_test_support.hpp"
#include "platform/rect_transform.hpp"
#include "rewards/fade_message_manager.hpp"

namespace mf::test {
namespace {

Vector2 CanvasPoint(GameObject& o) {
  return o.transform().position().xy();
}

TEST(FlyingCoins, AKillingBlowThrowsACoinThatLandsOnTheCoinLabel) {
  Battle b;
  Enemy& enemy = b.spawnEnemy("Prefabs/Knight", {1, 5, 0}, 50);
  b.game.Step();
  enemy.TakeDamage(20);  // a blow that does not kill throws nothing
  EXPECT_TRUE(b.live("Prefabs/FlyingCoin").empty());
  // Over the enemy on the screen (the camera may be shaking from the first blow).
  const Vector2 over = b.game.CanvasOf(enemy.transform().position().xy());
  enemy.TakeDamage(40);
  std::vector<GameObject*> coins = b.live("Prefabs/FlyingCoin");
  ASSERT_EQ(coins.size(), 1u);
  GameObject& coin = *coins[0];
  const Vector2 start = CanvasPoint(coin);
  EXPECT_LT((start - over).magnitude(), 0.5f);

  const Vector2 label = b.director().flyingCoins->target->GetComponent<RectTransform>()->center();
  EXPECT_LT((label - b.game.Get<RectTransform>("CoinText")->center()).magnitude(), 150.0f);
  const double flight = b.director().flyingCoins->flightSeconds;
  b.game.RunFor(flight / 2);
  EXPECT_LT((CanvasPoint(coin) - label).magnitude(), (start - label).magnitude());
  b.game.RunFor(flight / 2);
  EXPECT_LT((CanvasPoint(coin) - label).magnitude(), 0.5f);
  b.game.Step();
  EXPECT_TRUE(b.live("Prefabs/FlyingCoin").empty());
}

TEST(FlyingCoins, LooksDrawNothingFromTheGameRandom) {
  auto nextDraws = [](bool showLooks) {
    Battle b;
    if (showLooks) {
      for (int k = 0; k < 5; ++k) {
        b.director().flyingCoins->Throw({0, 4, 0});
        FadeMessageManager::Instance->ShowMessage("12", {0, 4, 0});
      }
      b.game.RunFor(1.2);
    } else {
      b.game.RunFor(1.2);
    }
    return std::vector<int>{b.engine().random.Range(1 << 30), b.engine().random.Range(1 << 30)};
  };
  EXPECT_EQ(nextDraws(true), nextDraws(false));
}

}  // namespace
}  // namespace mf::test
