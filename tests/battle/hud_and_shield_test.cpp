// The HUD (wave label, health bar, end screen controls) and the shield panel.
#include <algorithm>
#include <limits>
#include <map>
#include <string>

#include "battle/battle_test_support.hpp"
#include "battle/shield_upgrade_manager.hpp"
#include "platform/image.hpp"
#include "platform/text.hpp"
#include "platform/toast.hpp"
#include "support/sqlite_shell.hpp"

namespace mf::test {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();

TEST(Hud, WaveLabelFollowsTheWaveNumber) {
  Battle b;
  b.game.RunFor(5.1);  // past the countdown
  for (auto [wave, text] : std::vector<std::pair<int, std::string>>{{0, "GET READY"},
                                                                    {2, "WAVE 2"},
                                                                    {11, "WAVE 11"},
                                                                    {10, "BOSS BATTLE"},
                                                                    {20, "BOSS BATTLE"},
                                                                    {30, "BOSS BATTLE"},
                                                                    {-3, "WAVE -3"}}) {
    b.director().waveCount = wave;
    b.game.Step();
    EXPECT_EQ(b.hud().waveText->text, text) << wave;
  }
}

TEST(Hud, TheCountdownNeverAnnouncesABossThatIsNotComing) {
  // Restarting after the boss of wave 10 was beaten: the number is the cleared wave, and the
  // wave that comes is 12, a regular one.
  for (int stored : {10, 8, 0}) {
    SCOPED_TRACE(stored);
    Battle b([stored](Prefs& p) { p.SetInt("CurrentWave", stored); });
    for (int half = 0; half < 9; ++half) {  // 4.5 s of the 5 s countdown
      b.game.RunFor(0.5);
      EXPECT_EQ(b.hud().waveText->text, "GET READY");
    }
    EXPECT_EQ(b.director().waveCount, stored);  // the numbers themselves stay
    b.game.RunFor(0.7);
    EXPECT_EQ(b.director().waveCount, stored + 2);
    EXPECT_EQ(b.hud().waveText->text,
              stored == 8 ? "BOSS BATTLE" : "WAVE " + std::to_string(stored + 2));
  }
}

TEST(Hud, NextWaveAnimationPulsesRedAndEndsAtExactlyOne) {
  Battle b;
  Text& label = *b.hud().waveText;
  b.hud().StartRoutine(b.hud().NextWaveAnim());
  EXPECT_EQ(label.color, Color::red());
  float largest = 1;
  for (int f = 0; f < 120; ++f) {
    b.game.Step();
    largest = std::max(largest, label.transform().localScale.x);
  }
  EXPECT_GE(largest, 1.15f);
  EXPECT_LT(largest, 1.2f);
  EXPECT_EQ(label.color, Color::white());
  EXPECT_EQ(label.transform().localScale, Vector3::one());
}

TEST(Hud, HealthBarSlidesDownToTheLowerTargetAndFollowsAShieldUpgrade) {
  Battle b;
  Slider& bar = *b.hud().healthBar;
  EXPECT_EQ(bar.maxValue, 1000);
  EXPECT_EQ(bar.value(), 1000);
  const Vector3 home = bar.transform().localPosition;
  // Two hits in quick succession: the bar comes to rest at the lower health.
  b.unit().TakeDamage(100);
  b.game.Step(2);
  b.unit().TakeDamage(200);
  b.game.RunFor(1);
  EXPECT_FLOAT_EQ(bar.value(), 700);
  // Overlapping shakes: the bar rests exactly where it stood before the first.
  EXPECT_EQ(bar.transform().localPosition, home);

  // A shield upgrade in the middle of a slide: the bar and the panel agree at once, and the
  // slide that was under way does not pull the bar back down.
  b.unit().TakeDamage(300);
  b.game.Step();
  CurrencyManager::Instance->AddCurrency(5000);
  b.game.Tap("ShieldUpgradeButton");
  EXPECT_EQ(b.unit().curHealth, 1600);
  b.game.Step();
  EXPECT_EQ(bar.maxValue, 1600);
  EXPECT_FLOAT_EQ(bar.value(), 1600);
  EXPECT_EQ(b.game.Get<Text>("ShieldHealthText")->text, "1600/1600");
  b.game.RunFor(0.5);
  EXPECT_FLOAT_EQ(bar.value(), 1600);
  b.unit().TakeDamage(1000);
  b.game.RunFor(1);
  EXPECT_NEAR(bar.value(), 600, 1e-3);
  EXPECT_EQ(bar.maxValue, 1600);
}

TEST(Hud, ShakeMovesTheBarAroundAndPutsItBack) {
  Battle b;
  Slider& bar = *b.hud().healthBar;
  const Vector3 home = bar.transform().localPosition;
  b.hud().StartRoutine(b.hud().ShakeSliderCo(0.2f, 0.05f, 30));
  bool moved = false;
  for (int f = 0; f < 10; ++f) {
    b.game.Step();
    moved = moved || !(bar.transform().localPosition == home);
  }
  EXPECT_TRUE(moved);
  b.game.Step(4);
  EXPECT_EQ(bar.transform().localPosition, home);
}

// Hits that overlap in every way (each within the 0.2 s of the one before, some in the same
// frame) leave the bar exactly where it stood, whatever the random goals were.
TEST(Hud, OverlappingShakesComeToRestExactlyWhereTheBarStood) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    Battle b;
    b.engine().random.Seed(seed);
    Slider& bar = *b.hud().healthBar;
    const Vector3 home = bar.transform().localPosition;
    for (int gap : {0, 3, 7, 1, 11, 5}) {  // frames between hits
      b.unit().TakeDamage(10);
      b.game.Step(gap);
    }
    b.game.RunFor(0.5);
    EXPECT_EQ(bar.transform().localPosition, home);
  }
}

TEST(Hud, EndScreenRestartReloadsAFreshBattle) {
  Battle b;
  b.unit().TakeDamage(5000);
  b.game.RunFor(2.2);
  ASSERT_TRUE(b.hud().endGameScreen->activeSelf());
  b.game.Tap("RestartButton");
  b.game.Step();
  ASSERT_TRUE(Game::game);
  EXPECT_EQ(Game::game->player->curHealth, 1000);
  EXPECT_FALSE(Game::game->ui->endGameScreen->activeSelf());
  b.game.Tap("ShieldUpgradeButton");  // the new scene's controls answer
  EXPECT_FALSE(b.engine().quitRequested());
}

TEST(Hud, WinScreenAndQuitControls) {
  Battle b;
  b.director().WinGame();
  EXPECT_TRUE(b.director().gameDone);
  b.game.RunFor(1.9);
  EXPECT_FALSE(b.hud().winScreen->activeSelf());
  b.game.RunFor(0.2);
  ASSERT_TRUE(b.hud().winScreen->activeSelf());
  b.game.Tap("WinQuitButton");
  EXPECT_TRUE(b.engine().quitRequested());
}

TEST(Hud, WhereTheProgramCannotEndQuitGoesToTheMenu) {
  Battle b;
  b.engine().canQuit = false;
  b.director().WinGame();
  b.game.RunFor(2.1);
  ASSERT_TRUE(b.hud().winScreen->activeSelf());
  b.game.Tap("WinQuitButton");
  b.game.Step();
  EXPECT_FALSE(b.engine().quitRequested());
  EXPECT_EQ(b.engine().scenes().activeName(), "Menu");
}

// --- the shield panel ---

ShieldUpgradeManager& Panel(Battle& b) {
  return *b.game.Get<ShieldUpgradeManager>("ShieldPanel");
}

TEST(Shield, EachUpgradeAddsSixtyPercentAndMultipliesThePrice) {
  Battle b([](Prefs& p) { p.SetInt("Coins", 1'000'000); });
  ShieldUpgradeManager& shield = Panel(b);
  EXPECT_EQ(b.game.Get<Text>("ShieldHealthText")->text, "1000/1000");
  EXPECT_EQ(b.game.Get<Text>("ShieldCostText")->text, "2K");
  struct Step {
    int health;
    int price;
  };
  int coins = b.coins();
  for (Step s : {Step{1600, 2000}, Step{2560, 8000}, Step{4096, 32000}, Step{6553, 128000}}) {
    b.game.Tap("ShieldUpgradeButton");
    EXPECT_EQ(b.unit().curHealth, s.health);
    EXPECT_EQ(b.unit().maxHealth, s.health);
    EXPECT_EQ(shield.currentHealth, s.health);
    EXPECT_EQ(coins - b.coins(), s.price);
    coins = b.coins();
    EXPECT_EQ(shield.cost, s.price * 4);
  }
  EXPECT_TRUE(b.game.log().Contains("Upgraded! New Health: 1600, Cost: 2K"));
  EXPECT_TRUE(b.game.log().Contains("Upgraded! New Health: 6553, Cost: 128K"));
  EXPECT_EQ(b.game.Get<Text>("ShieldHealthText")->text, "6553/6553");
  EXPECT_EQ(b.game.Get<Slider>("ShieldHealthSlider")->maxValue, 6553);
  EXPECT_EQ(b.game.Get<Text>("ShieldCostText")->text, "512K");
}

TEST(Shield, TooFewCoinsChangeNothingAndTheExactPriceIsEnough) {
  Battle b([](Prefs& p) { p.SetInt("Coins", 1999); });
  b.game.Tap("ShieldUpgradeButton");
  EXPECT_EQ(Toast::Of(b.scene()).message(), "You don't have enough coins!");
  EXPECT_EQ(b.unit().maxHealth, 1000);
  EXPECT_EQ(Panel(b).cost, 2000);
  EXPECT_EQ(b.coins(), 1999);
  CurrencyManager::Instance->AddCurrency(1);
  b.game.Tap("ShieldUpgradeButton");
  EXPECT_EQ(b.unit().maxHealth, 1600);
  EXPECT_EQ(b.coins(), 0);
}

TEST(Shield, AnUpgradeShowsItsNewHealthWithAPopAndAPulseOverTheKeep) {
  Battle b([](Prefs& p) { p.SetInt("Coins", 5000); });
  Text& health = *b.game.Get<Text>("ShieldHealthText");
  const Color normal = health.color;
  b.game.Tap("ShieldUpgradeButton");
  EXPECT_EQ(health.text, "1600/1600");
  EXPECT_GT(health.transform().localScale.x, 1.3f);
  EXPECT_NE(health.color, normal);
  std::vector<GameObject*> bursts = b.live("Prefabs/ShieldBurst");
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0]->transform().position(), b.unit().transform().position());
  b.game.RunFor(0.3);
  EXPECT_GT(bursts[0]->transform().localScale.x, 1.5f);  // it spreads out

  b.game.RunFor(0.4);
  EXPECT_EQ(health.transform().localScale, Vector3::one());
  EXPECT_EQ(health.color, normal);
  EXPECT_TRUE(b.live("Prefabs/ShieldBurst").empty());
}

TEST(Shield, APriceTooDearLooksOutOfReachYetItsPressStillSaysWhy) {
  Battle b([](Prefs& p) { p.SetInt("Coins", 1999); });
  const Image& picture = *b.game.Get<Image>("ShieldUpgradeButton");
  const Text& price = *b.game.Get<Text>("ShieldCostText");
  // The button's picture and its white price both change colour.
  EXPECT_NE(picture.color, Color::white());
  EXPECT_NE(price.color, Color::white());
  EXPECT_TRUE(b.game.Get<Button>("ShieldUpgradeButton")->interactable);
  b.game.Tap("ShieldUpgradeButton");
  EXPECT_EQ(Toast::Of(b.scene()).message(), "You don't have enough coins!");

  CurrencyManager::Instance->AddCurrency(1);
  b.game.Step();
  EXPECT_EQ(picture.color, Color::white());
  EXPECT_EQ(price.color, Color::white());
}

TEST(Shield, APriceLabelGivenMidBattleTakesTheLookOfThePriceAtOnce) {
  // The panel styles its price only when something it shows changes: a new label is one.
  Battle b([](Prefs& p) { p.SetInt("Coins", 1999); });
  ShieldUpgradeManager& shield = Panel(b);
  const Text& old = *b.game.Get<Text>("ShieldCostText");
  Text& fresh = b.scene().CreateObject("OtherPrice").AddComponent<Text>();
  fresh.color = Color::white();
  shield.costText = &fresh;
  b.game.Step();
  EXPECT_EQ(fresh.color, old.color);
  EXPECT_NE(fresh.color, Color::white());
}

TEST(Shield, AnUpgradeRefillsTheUnitMidBattleAndItsPanelFollows) {
  Battle b([](Prefs& p) { p.SetInt("Coins", 5000); });
  b.unit().TakeDamage(900);
  b.game.Step();
  EXPECT_EQ(b.game.Get<Text>("ShieldHealthText")->text, "100/1000");
  b.game.Tap("ShieldUpgradeButton");
  EXPECT_EQ(b.game.Get<Text>("ShieldHealthText")->text, "1600/1600");
  EXPECT_EQ(b.game.Get<Slider>("ShieldHealthSlider")->value(), 1600);
  b.unit().TakeDamage(1599);
  b.game.Step();
  EXPECT_TRUE(b.director().player);  // the larger health has not run out
}

TEST(Shield, HealthAndPriceStopAtTheBoundAndTheMaxedPanelSellsNoMore) {
  Battle b([](Prefs& p) { p.SetInt("Coins", kMax); });
  ShieldUpgradeManager& shield = Panel(b);
  shield.currentHealth = 2'000'000'000;  // + 60 % does not fit
  shield.cost = 600'000'000;             // × 4 does not fit
  b.game.Tap("ShieldUpgradeButton");
  EXPECT_EQ(b.unit().maxHealth, kMax);
  EXPECT_EQ(shield.currentHealth, kMax);
  EXPECT_EQ(shield.cost, kMax);
  EXPECT_EQ(b.coins(), kMax - 600'000'000);
  EXPECT_EQ(b.game.Get<Text>("ShieldCostText")->text, "MAX");
  EXPECT_FALSE(b.game.Get<Button>("ShieldUpgradeButton")->interactable);
  // Not even a direct call sells it.
  const int coins = b.coins();
  shield.UpgradeButtonClick();
  EXPECT_EQ(b.coins(), coins);
}

TEST(Shield, NothingIsSoldOnceTheUnitHasFallen) {
  Battle b([](Prefs& p) { p.SetInt("Coins", 5000); });
  b.unit().TakeDamage(5000);
  b.game.Step();
  Panel(b).UpgradeButtonClick();
  EXPECT_EQ(b.coins(), 5000);
}

TEST(Shield, ThePanelReadsZeroOnceTheUnitHasDiedWhateverKilledIt) {
  struct Case {
    const char* what;
    bool inTheFrame;  // a knight's blow lands after the panel's own refresh of that frame
  };
  for (Case c : {Case{"a blow between frames", false}, Case{"a knight in the frame", true}}) {
    SCOPED_TRACE(c.what);
    Battle b;
    b.unit().TakeDamage(400);
    b.game.Step();
    if (c.inTheFrame) {
      Enemy& knight = b.spawnEnemy("Prefabs/Knight", b.unit().transform().position(), 500);
      knight.damage = 5000;
      ASSERT_TRUE(b.runUntil([&] { return !b.director().player; }, 5));
    } else {
      b.unit().TakeDamage(5000);
      b.game.Step();
    }
    b.game.Step(2);
    EXPECT_EQ(b.game.Get<Text>("ShieldHealthText")->text, "0/1000");
    EXPECT_EQ(b.game.Get<Slider>("ShieldHealthSlider")->value(),
              b.game.Get<Slider>("ShieldHealthSlider")->minValue);
  }
}

// What was paid for stays bought: a restart (the scene reloaded) and a relaunch (a new engine
// on the same store) both come back with the bought health, full, and the next price.
TEST(Shield, ABoughtUpgradeOutlivesARestartAndARelaunch) {
  TempDir dir;
  {
    Battle b([](Prefs& p) { p.SetInt("Coins", 20000); }, dir.path());
    b.game.Tap("ShieldUpgradeButton");
    b.game.Tap("ShieldUpgradeButton");
    EXPECT_EQ(b.unit().maxHealth, 2560);
    // On the disk with the coins paid for it, by the upgrade's own flush.
    EXPECT_EQ(SqliteShell(dir.path(),
                          "select key, value from prefs where key in "
                          "('Coins', 'ShieldCost', 'ShieldHealth') order by key"),
              "Coins|10000\nShieldCost|32000\nShieldHealth|2560\n");
    // A death, then the end screen's restart: the keep starts full at the kept shield.
    b.unit().TakeDamage(5000);
    b.game.RunFor(2.2);
    b.game.Tap("RestartButton");
    b.game.Step();
    EXPECT_EQ(Game::game->player->maxHealth, 2560);
    EXPECT_EQ(Game::game->player->curHealth, 2560);
    EXPECT_EQ(Panel(b).cost, 32000);
    EXPECT_EQ(b.game.Get<Text>("ShieldCostText")->text, "32K");
    EXPECT_EQ(b.coins(), 20000 - 10000);
  }  // a relaunch: a new engine on the same store
  Battle again({}, dir.path());
  EXPECT_EQ(again.unit().maxHealth, 2560);
  EXPECT_EQ(again.unit().curHealth, 2560);
  EXPECT_EQ(Panel(again).cost, 32000);
}

// A save from before the shield was kept, or one whose values make no shield, starts from the
// scene's values; a price held at the bound stays maxed.
TEST(Shield, AStoreWithoutAKeptShieldStartsFromTheSceneValues) {
  struct Case {
    const char* what;
    std::map<std::string, int> ints;
    int health, cost;
  };
  for (const Case& c :
       {Case{"an old save", {{"Coins", 500}, {"CurrentWave", 12}}, 1000, 2000},
        Case{"no shield", {{"ShieldHealth", 0}, {"ShieldCost", -4}}, 1000, 2000},
        Case{"at the bound", {{"ShieldHealth", 9000}, {"ShieldCost", kMax}}, 9000, kMax}}) {
    SCOPED_TRACE(c.what);
    Battle b([&](Prefs& p) {
      for (const auto& [key, value] : c.ints) p.SetInt(key, value);
    });
    EXPECT_EQ(b.unit().maxHealth, c.health);
    EXPECT_EQ(b.unit().curHealth, c.health);
    EXPECT_EQ(Panel(b).cost, c.cost);
  }
}

// The panel beats while the keep is low and an upgrade is affordable, and nowhere else; it is
// back exactly as it was once the call is answered.
TEST(Shield, ThePanelBeatsWhileTheKeepIsLowAndAnUpgradeIsAffordable) {
  struct Case {
    const char* what;
    int coins, damage;  // of the keep's 1000
    bool beats;
  };
  for (Case c :
       {Case{"low, coins to pay", 5000, 650, true}, Case{"low, too few coins", 1999, 650, false},
        Case{"at 40 %, coins to pay", 5000, 600, false},
        Case{"full, coins to pay", 5000, 0, false}}) {
    SCOPED_TRACE(c.what);
    Battle b([&](Prefs& p) { p.SetInt("Coins", c.coins); });
    GameObject& panel = *b.game.Find("ShieldPanel");
    Image& look = *panel.GetComponent<Image>();
    const Color rest = look.color;
    if (c.damage) b.unit().TakeDamage(c.damage);
    float widest = 1;
    bool glowed = false;
    for (int f = 0; f < 60; ++f) {
      b.game.Step();
      widest = std::max(widest, panel.transform().localScale.x);
      glowed = glowed || !(look.color == rest);
    }
    EXPECT_EQ(Panel(b).pulsing(), c.beats);
    EXPECT_EQ(widest > 1.05f, c.beats);
    EXPECT_EQ(glowed, c.beats);
    if (!c.beats) continue;
    b.game.Tap("ShieldUpgradeButton");  // answered: the keep is full again
    b.game.Step();
    EXPECT_FALSE(Panel(b).pulsing());
    EXPECT_EQ(panel.transform().localScale, Vector3::one());
    EXPECT_EQ(look.color, rest);
  }
}

}  // namespace
}  // namespace mf::test
