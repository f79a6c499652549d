// The boss's place in the HUD (its name and bar while it lives) and where enemies enter: wholly
// below the HUD, on the battlefield.
#include <algorithm>
#include <limits>

#include "battle/battle_test_support.hpp"
#include "battle/boss_bar.hpp"
#include "content/layout.hpp"
#include "platform/rect_transform.hpp"
#include "platform/slider.hpp"
#include "platform/sprite.hpp"
#include "platform/text.hpp"

namespace mf::test {
namespace {

GameObject& BossPanel(Battle& b) {
  return *b.hud().gameObject().GetComponent<BossBar>()->panel;
}

// A boss fight from a store at wave 8: the boss of wave 10 is on the field.
struct BossFight : Battle {
  BossFight() : Battle([](Prefs& p) { p.SetInt("CurrentWave", 8); }) {
    game.RunFor(5.2);
    game.Step();
  }
  King& boss() { return *director().curEnemies.at(0)->GetComponent<King>(); }
  float bar() { return game.Get<Slider>("BossHealthBar")->value(); }
};

TEST(BossBar, ShowsTheBossByNameAndFollowsItsHealthUntilItDies) {
  BossFight b;
  ASSERT_TRUE(BossPanel(b).activeInHierarchy());
  EXPECT_EQ(b.game.Get<Text>("BossNameText")->text, "KNIGHT KING");
  EXPECT_FLOAT_EQ(b.bar(), 1);

  King& king = b.boss();
  king.TakeDamage(static_cast<int>(king.maxHealth / 4));
  b.game.Step();
  EXPECT_NEAR(b.bar(), 0.75f, 1e-4);
  king.TakeDamage(king.health);
  b.game.Step();
  EXPECT_FALSE(BossPanel(b).activeInHierarchy());
}

TEST(BossBar, HidesWhenTheBattleEndsWithTheBossStanding) {
  for (bool lost : {true, false}) {
    SCOPED_TRACE(lost ? "lost" : "won");
    BossFight b;
    ASSERT_TRUE(BossPanel(b).activeInHierarchy());
    if (lost) {
      b.unit().TakeDamage(1'000'000);
    } else {
      b.director().WinGame();
    }
    b.game.Step(2);
    EXPECT_FALSE(BossPanel(b).activeInHierarchy());
  }
}

TEST(BossBar, StaysHiddenInARegularWave) {
  Battle b;
  b.game.RunFor(8);
  ASSERT_FALSE(b.director().curEnemies.empty());
  EXPECT_FALSE(BossPanel(b).activeInHierarchy());
}

// --- where units enter ---

// How far a unit's pictures and bar reach above and below its position, from its template's
// prototype (every skin counted, shown or not), in world units.
struct Reach {
  float up = 0, down = 0;
};
Reach ReachOf(const GameObject& root) {
  Reach r;
  const float base = root.transform().position().y;
  auto note = [&](float centre, float half) {
    r.up = std::max(r.up, centre - base + half);
    r.down = std::max(r.down, base - centre + half);
  };
  std::vector<const GameObject*> open{&root};
  while (!open.empty()) {
    const GameObject& o = *open.back();
    open.pop_back();
    const float y = o.transform().position().y, scale = o.transform().lossyScale().y;
    if (const auto* look = o.GetComponent<SpriteRenderer>(); look && look->sprite)
      note(y, look->sprite->worldSize.y * scale / 2);
    if (const auto* rect = o.GetComponent<RectTransform>(); rect && rect->worldSpace)
      note(y, rect->size.y * scale / 2);
    for (const GameObject* child : o.transform().children()) open.push_back(child);
  }
  return r;
}

// The lowest canvas row that the HUD objects (and their children) cover.
float BottomOf(const std::vector<GameObject*>& roots) {
  float bottom = 0;
  std::vector<const GameObject*> open(roots.begin(), roots.end());
  while (!open.empty()) {
    const GameObject& o = *open.back();
    open.pop_back();
    if (const auto* rect = o.GetComponent<RectTransform>())
      bottom = std::max(bottom, rect->center().y + rect->scaledSize().y / 2);
    for (const GameObject* child : o.transform().children()) open.push_back(child);
  }
  return bottom;
}

TEST(SpawnPoints, EveryUnitEntersWhollyBelowTheHudAndOnTheBattlefield) {
  Battle b;
  const float hud = BottomOf({b.game.Find("WaveText"), b.game.Find("HealthBar")});
  const float bossHud = std::max(hud, BottomOf({&BossPanel(b)}));
  constexpr float kJitter = 1;  // an enemy lands within 1 unit of its point on x and y

  struct Case {
    const char* prefab;
    float jitter;
    float hudBottom;
  };
  for (Case c : {Case{"Prefabs/Knight", kJitter, hud}, Case{"Prefabs/Archer", kJitter, hud},
                 Case{"Prefabs/Mage", kJitter, hud}, Case{"Prefabs/KingKnight", 0, bossHud},
                 Case{"Prefabs/KingArcher", 0, bossHud}, Case{"Prefabs/KingMage", 0, bossHud}}) {
    SCOPED_TRACE(c.prefab);
    const Reach reach = ReachOf(b.prefab(c.prefab).prototype());
    for (const Ref<GameObject>& point : b.director().spawnPoints) {
      const float y = point->transform().position().y;
      const float top = content::CanvasOf({0, y + c.jitter + reach.up}).y;
      EXPECT_GE(top, c.hudBottom) << point->name;
      EXPECT_GE(y - c.jitter - reach.down, content::kBattlefieldBottom) << point->name;
    }
  }
}

TEST(SpawnPoints, TheBossStandsAboutTwiceAsTallAsAKnight) {
  Battle b;
  const Reach knight = ReachOf(b.prefab("Prefabs/Knight").prototype());
  for (const char* king : {"Prefabs/KingKnight", "Prefabs/KingArcher", "Prefabs/KingMage"}) {
    const Reach boss = ReachOf(b.prefab(king).prototype());
    EXPECT_GE(boss.up + boss.down, 1.8f * (knight.up + knight.down)) << king;
  }
}

}  // namespace
}  // namespace mf::test
