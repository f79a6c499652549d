// The battle HUD as a player sees it: the two health bars agree, drawn.
#include <gtest/gtest.h>

#include "battle/game.hpp"
#include "battle/player.hpp"
#include "economy/currency_manager.hpp"
#include "frontend/picture.hpp"
#include "platform/rect_transform.hpp"
#include "platform/slider.hpp"
#include "support/game_fixture.hpp"

namespace mf::test {
namespace {

// The share of a bar's width that shows its green fill, read along its middle row.
float DrawnFill(const Picture& p, const RectTransform& bar) {
  const Vector2 c = bar.center(), s = bar.scaledSize();
  const int y = static_cast<int>(c.y);
  const int x0 = static_cast<int>(c.x - s.x / 2), x1 = static_cast<int>(c.x + s.x / 2);
  int right = x0;
  for (int x = x0; x < x1; ++x) {
    const Rgba px = p.At(x, y);
    if (px.g > 150 && px.g > px.r + 60 && px.g > px.b + 60) right = x + 1;
  }
  return static_cast<float>(right - x0) / static_cast<float>(x1 - x0);
}

// A shield upgrade at 444 of 1000: the panel's bar and the HUD's bar under the wave label show
// the same fraction in the frame after it, and again after the next hit.
TEST(HudPictures, TheHudBarAndTheShieldPanelShowOneFractionAfterAnUpgrade) {
  GameFixture game;
  game.Step(2);
  Player& unit = *Game::game->player;
  unit.TakeDamage(556);
  game.RunFor(1);
  ASSERT_EQ(unit.curHealth, 444);
  const RectTransform& hud = *game.Get<RectTransform>("HealthBar");
  const RectTransform& panel = *game.Get<RectTransform>("ShieldHealthSlider");
  Picture before = Shoot(game.engine, "hud_bar_444");
  EXPECT_NEAR(DrawnFill(before, hud), 0.444f, 0.06f);
  EXPECT_NEAR(DrawnFill(before, panel), 0.444f, 0.06f);

  CurrencyManager::Instance->AddCurrency(5000);
  game.Tap("ShieldUpgradeButton");
  ASSERT_EQ(unit.maxHealth, 1600);
  Picture upgraded = Shoot(game.engine, "hud_bar_upgraded");
  EXPECT_NEAR(DrawnFill(upgraded, panel), 1.0f, 0.06f);
  EXPECT_NEAR(DrawnFill(upgraded, hud), DrawnFill(upgraded, panel), 0.06f);

  unit.TakeDamage(16);
  game.RunFor(0.5);
  Picture hit = Shoot(game.engine, "hud_bar_hit");
  EXPECT_NEAR(DrawnFill(hit, panel), 1584.0f / 1600, 0.06f);
  EXPECT_NEAR(DrawnFill(hit, hud), DrawnFill(hit, panel), 0.06f);
}

}  // namespace
}  // namespace mf::test
