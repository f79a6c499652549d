// The wave director: countdown, numbering, spawning, wave end, keys and the camera shake.
#include <cstdlib>
#include <limits>

#include "battle/battle_test_support.hpp"
#include "platform/text.hpp"
#include "rewards/new_wave_manager.hpp"

namespace mf::test {
namespace {

// Drives whole battles frame by frame and checks when waves start, what they spawn, how they end
// and what is stored. Time only moves through calls such as RunFor, Step and runUntil, so expected
// times carry a few frames of slack. The wave count rises twice per wave: once when the next wave
// is prepared and once when its spawning begins, which is why stored wave 8 leads to wave 10. Most
// checks depend on that order: countdown, spawning, waveActive, clear, store two seconds later,
// next wave. Later tests cover pooled enemies, integer bounds, keys, camera shake and defeat.
constexpr double kFrame = GameFixture::kFrame;

TEST(WaveDirector, CountdownShowsTheDigitsASecondApartThenWaveTwo) {
  Battle b;
  Text& label = *b.hud().startText;
  EXPECT_TRUE(label.gameObject().activeSelf());
  EXPECT_EQ(label.text, "GET READY");
  EXPECT_EQ(b.hud().waveText->text, "GET READY");

  // Sample each second in its middle.
  b.game.RunFor(0.5);
  EXPECT_EQ(label.text, "GET READY");
  for (int digit = 4; digit >= 1; --digit) {
    b.game.RunFor(1.0);
    EXPECT_EQ(label.text, "BEGINS IN\n<size=150>" + std::to_string(digit) + "</size>");
    EXPECT_TRUE(label.gameObject().activeSelf());
  }
  b.game.RunFor(1.0);
  EXPECT_FALSE(label.gameObject().activeSelf());
  // Grown by 0.15 four times and never set back; z untouched.
  EXPECT_NEAR(label.transform().localScale.x, 1.6f, 1e-5);
  EXPECT_NEAR(label.transform().localScale.y, 1.6f, 1e-5);
  EXPECT_EQ(label.transform().localScale.z, 1.0f);
  // NextWave gave 1, the spawn loop's first wave 2; no dialog without kills.
  EXPECT_EQ(b.director().waveCount, 2);
  EXPECT_EQ(b.hud().waveText->text, "WAVE 2");
  EXPECT_FALSE(NewWaveManager::Instance->dialogShown());
}

TEST(WaveDirector, FirstWaveSpawnsTenEnemiesInThePatternWithLongPausesBeforeEveryThird) {
  Battle b;
  Game& g = b.director();
  // Runs the countdown and returns the moment wave 2 begins, so the first spawn pause is measured
  // from the real start and not from an assumed five seconds.
  const double countdownEnd = [&] {
    b.runUntil([&] { return g.waveCount == 2; }, 6);
    return b.now();
  }();
  EXPECT_NEAR(countdownEnd, 5.0, 2 * kFrame);

  std::vector<double> spawnedAt;
  std::vector<EnemyType> types;
  std::size_t seen = 0;
  // The condition doubles as a recorder: each check notes enemies that joined the list since the
  // last one. Indexing by seen needs a list that only grows, so nothing may be killed here; the
  // size check below would show a loss.
  b.runUntil(
      [&] {
        while (seen < g.curEnemies.size()) {
          GameObject& o = *g.curEnemies[seen++];
          spawnedAt.push_back(b.now());
          types.push_back(o.GetComponent<Enemy>()->type);
          // Within 1 unit of a spawn point on x and y, at its z.
          bool nearPoint = false;
          for (auto& p : g.spawnPoints) {
            Vector3 d = o.transform().position() - p->transform().position();
            nearPoint = nearPoint || (std::abs(d.x) <= 1 && std::abs(d.y) <= 1 && d.z == 0);
          }
          EXPECT_TRUE(nearPoint) << "enemy " << seen - 1;
        }
        return g.waveActive;
      },
      20);

  ASSERT_EQ(spawnedAt.size(), 10u);
  EXPECT_EQ(g.curEnemies.size(), 10u);
  double previous = countdownEnd;
  for (int i = 0; i < 10; ++i) {
    const double pause = spawnedAt[i] - previous;
    previous = spawnedAt[i];
    // Enemies 0, 3, 6 and 9 follow a pause of 1 to 2 s, the others one of 0.1 to 0.75 s. The
    // longest wave therefore takes 4 × 2 + 6 × 0.75 = 12.5 s, within the 20 s limit. The slack
    // covers times that are only seen on whole frames.
    if (i % 3 == 0) {
      EXPECT_GE(pause, 1.0 - kFrame) << "before enemy " << i;
      EXPECT_LE(pause, 2.0 + 2 * kFrame) << "before enemy " << i;
    } else {
      EXPECT_GE(pause, 0.1 - kFrame) << "before enemy " << i;
      EXPECT_LE(pause, 0.75 + 2 * kFrame) << "before enemy " << i;
    }
  }
  // The scene's pattern: knight, archer, knight, mage, over and over.
  const EnemyType K = EnemyType::Knight, A = EnemyType::Archer, M = EnemyType::Mage;
  EXPECT_EQ(types, (std::vector<EnemyType>{K, A, K, M, K, A, K, M, K, A}));
}

TEST(WaveDirector, TypePatternRepeatsByIndex) {
  Battle b;
  Game& g = b.director();
  // Knight, Archer: ten enemies alternate and end with an archer.
  g.enemies = {g.knightPrefab->prototype().GetComponent<Enemy>(),
               g.archerPrefab->prototype().GetComponent<Enemy>()};
  b.runUntil([&] { return g.waveActive; }, 25);
  ASSERT_EQ(g.curEnemies.size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(g.curEnemies[i]->GetComponent<Enemy>()->type,
              i % 2 ? EnemyType::Archer : EnemyType::Knight);
  }
  EXPECT_EQ(g.GetEnemyToSpawn(static_cast<EnemyType>(7)), nullptr);
}

TEST(WaveDirector, StoredWaveEightGivesTheBossAloneAtTen) {
  // Stored wave 8 becomes 9 when the wave is prepared and 10 when spawning begins, a boss wave.
  Battle b([](Prefs& p) { p.SetInt("CurrentWave", 8); });
  Game& g = b.director();
  const King& proto = *g.kingPrefab->prototype().GetComponent<King>();
  b.game.RunFor(5.2);
  EXPECT_EQ(g.waveCount, 10);
  ASSERT_EQ(g.curEnemies.size(), 1u);
  EXPECT_TRUE(g.waveActive);
  GameObject& boss = *g.curEnemies[0];
  EXPECT_NE(boss.name.find("King"), std::string::npos);
  King& king = *boss.GetComponent<King>();
  // Boss health is the template's value times the wave times 3, and each damage value gains 2 per
  // wave, so wave 10 adds 20.
  EXPECT_EQ(king.health, proto.health * 10 * 3);
  EXPECT_EQ(king.damage1, proto.damage1 + 20);
  EXPECT_EQ(king.damage2, proto.damage2 + 20);
  EXPECT_EQ(king.target.get(), &b.unit().gameObject());
  b.game.Step();
  EXPECT_EQ(b.hud().waveText->text, "BOSS BATTLE");
}

TEST(WaveDirector, AClearIsStoredTwoSecondsLaterAndTheNextWaveFollowsFiveSecondsAfterIt) {
  // Declared before the battle so that it is destroyed after it; the folder must outlive the store
  // that writes there.
  TempDir dir;
  Battle b({}, dir.path());
  Game& g = b.director();
  // Reads the value with the sqlite3 tool, outside the game, so only what has reached the file
  // counts. A missing row gives an empty string; the trailing newline is stripped so that "2"
  // compares equal.
  auto storedWave = [&] {
    const std::string cmd = "sqlite3 '" + (dir.path() / "prefs.sqlite3").string() +
                            "' \"select value from prefs where key='CurrentWave'\"";
    std::string out;
    if (FILE* pipe = popen(cmd.c_str(), "r")) {
      char buf[64];
      while (fgets(buf, sizeof buf, pipe)) out += buf;
      pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n')) out.pop_back();
    return out;
  };

  // Enemies killed while the wave is still being spawned do not end it.
  b.runUntil([&] { return g.curEnemies.size() == 3; }, 10);
  b.killAll();
  b.game.Step();
  EXPECT_TRUE(g.curEnemies.empty());
  EXPECT_FALSE(g.waveActive);
  // Longer than the two-second delay before a clear is stored, so a wrongly detected clear would
  // show up in the file.
  b.game.RunFor(3);
  EXPECT_EQ(storedWave(), "");

  ASSERT_TRUE(b.killWave(20));
  b.game.Step();  // the update sees the list empty
  const double clearedAt = b.now();
  EXPECT_FALSE(g.waveActive);

  // The two waits bracket the two-second delay: nothing is stored at 1.9 s, and at 2.1 s the file
  // holds the cleared wave, 2, while the count has already moved to 3.
  b.game.RunFor(1.9);
  EXPECT_EQ(storedWave(), "");
  EXPECT_EQ(g.waveCount, 2);
  b.game.RunFor(0.2);
  EXPECT_EQ(storedWave(), "2");  // on disk, not only in memory
  EXPECT_EQ(g.waveCount, 3);
  EXPECT_TRUE(NewWaveManager::Instance->dialogShown());

  // The next wave begins about 5 s after the clear even with the dialog still open.
  b.runUntil([&] { return g.waveCount == 4; }, 6);
  EXPECT_NEAR(b.now() - clearedAt, 5.0, 3 * kFrame);
  EXPECT_TRUE(NewWaveManager::Instance->dialogShown());
}

TEST(WaveDirector, AnOpenDialogOfAnEarlierWaveHoldsTheNextWaveUntilItCloses) {
  Battle b;
  Game& g = b.director();
  ASSERT_TRUE(b.killWave(20));
  ASSERT_TRUE(b.runUntil([&] { return g.waveCount == 4; }, 8));  // dialog of wave 2 left open
  ASSERT_TRUE(b.killWave(30));
  b.game.Step();
  // Twice the usual five seconds, so wave 6 would have begun by now if the dialog did not hold it.
  b.game.RunFor(10);
  EXPECT_EQ(g.waveCount, 5);  // held: the wave 2 dialog is still open
  NewWaveManager::Instance->NewWaveDialog->SetActive(false);
  // The full five seconds run from the closing of the dialog: the count is still 5 after 4.9 s and
  // 6 after 5.1 s.
  b.game.RunFor(4.9);
  EXPECT_EQ(g.waveCount, 5);
  b.game.RunFor(0.2);
  EXPECT_EQ(g.waveCount, 6);
}

TEST(WaveDirector, EveryPooledLifeStartsFromTheTemplatePlusItsWaveBonus) {
  Battle b;
  Game& g = b.director();
  const Enemy& proto = *g.knightPrefab->prototype().GetComponent<Enemy>();
  ASSERT_TRUE(b.runUntil([&] { return g.waveActive; }, 20));
  // Knock every knight down to 7 health, then finish it with a blow that keeps health at 7.
  std::vector<Ref<GameObject>> knights;
  for (auto& o : g.curEnemies) {
    Enemy& e = *o->GetComponent<Enemy>();
    // A knight gains 100 health per wave, so 200 at wave 2. For other types the value is compared
    // with itself, which checks nothing.
    EXPECT_EQ(e.health, e.type == EnemyType::Knight ? proto.health + 200 : e.health);
    if (e.type == EnemyType::Knight) knights.push_back(o);
    // Leaves 7 health so that nobody dies inside the loop; a death would remove an entry from the
    // list being walked.
    e.TakeDamage(e.health - 7);
  }
  b.killAll();
  // Counted once the wave is dead. An unchanged count in wave 4 shows that its knight came from
  // the pool and was not newly made.
  const std::size_t madeKnights = b.scene().pool().madeCount(*g.knightPrefab);
  ASSERT_TRUE(b.runUntil([&] { return g.waveCount == 4 && !g.curEnemies.empty(); }, 10));
  // The first enemy of wave 4 is a knight taken back out of the pool.
  Enemy& again = *g.curEnemies[0]->GetComponent<Enemy>();
  EXPECT_EQ(again.type, EnemyType::Knight);
  bool reused = false;
  for (auto& k : knights) reused = reused || k.get() == &again.gameObject();
  EXPECT_TRUE(reused);
  EXPECT_EQ(b.scene().pool().madeCount(*g.knightPrefab), madeKnights);
  // The template's values plus wave 4's bonus, nothing of the earlier life.
  EXPECT_EQ(again.health, proto.health + 400);
  EXPECT_EQ(again.damage, proto.damage + 4);
  EXPECT_EQ(again.GetMaxHealth(), proto.health + 400);
  EXPECT_EQ(again.HealthBarFill->fillAmount(), 1.0f);
  // The bar measures this life's health.
  again.TakeDamage((proto.health + 400) / 2);
  EXPECT_NEAR(again.HealthBarFill->fillAmount(), 0.5f, 0.01f);
}

TEST(WaveDirector, AReusedBossIsAWholeBossAgain) {
  Battle b([](Prefs& p) { p.SetInt("CurrentWave", 8); });
  Game& g = b.director();
  const King& proto = *g.kingPrefab->prototype().GetComponent<King>();
  ASSERT_TRUE(b.runUntil([&] { return g.waveActive; }, 6));
  Ref<GameObject> first = g.curEnemies.at(0);
  King& king = *first->GetComponent<King>();
  b.game.Step();
  king.TakeDamage(king.health - 50);  // past both thresholds: faster, burst fired
  b.game.Step();
  ASSERT_TRUE(king.hasUpgraded1 && king.hasUpgraded2);
  king.TakeDamage(king.health);
  // Straight on to the second boss, at wave 20.
  ASSERT_TRUE(b.runUntil([&] { return g.waveCount == 11; }, 5));
  g.waveCount = 19;
  ASSERT_TRUE(b.runUntil([&] { return g.waveActive; }, 10));
  ASSERT_EQ(g.curEnemies.size(), 1u);
  // Because it is the same object, the king reference taken in the first fight is still the one to
  // read below.
  EXPECT_EQ(g.curEnemies[0].get(), first.get());  // the same copy from the pool
  EXPECT_EQ(king.health, proto.health * 20 * 3);
  EXPECT_EQ(king.maxHealth, proto.health * 20 * 3);
  EXPECT_EQ(king.damage1, proto.damage1 + 40);
  EXPECT_EQ(king.damage2, proto.damage2 + 40);
  EXPECT_FALSE(king.hasUpgraded1 || king.hasUpgraded2);
  EXPECT_EQ(king.attack2Rate, proto.attack2Rate);
  EXPECT_EQ(king.projectile1Speed, proto.projectile1Speed);
  EXPECT_EQ(king.HealthBarFill->fillAmount(), 1.0f);
}

TEST(WaveDirector, WaveBonusesStopAtTheThirtyTwoBitBound) {
  constexpr int kMax = std::numeric_limits<int>::max();
  // Templates that already carry huge values.
  {
    Battle b;
    Game& g = b.director();
    Enemy& proto = *g.knightPrefab->prototype().GetComponent<Enemy>();
    // Wave 2 would add 200 health and 2 damage, both past the largest int, so the sums must stop
    // at the bound instead of wrapping to negative values.
    proto.health = kMax - 50;
    proto.damage = kMax - 1;
    b.runUntil([&] { return !g.curEnemies.empty(); }, 8);
    Enemy& first = *g.curEnemies[0]->GetComponent<Enemy>();
    EXPECT_EQ(first.health, kMax);
    EXPECT_EQ(first.damage, kMax);
  }
  {
    Battle b([](Prefs& p) { p.SetInt("CurrentWave", 8); });
    Game& g = b.director();
    King& proto = *g.kingPrefab->prototype().GetComponent<King>();
    proto.health = 100'000'000;
    proto.damage1 = kMax - 3;
    b.game.RunFor(5.2);
    ASSERT_EQ(g.curEnemies.size(), 1u);
    King& king = *g.curEnemies[0]->GetComponent<King>();
    EXPECT_EQ(king.health, kMax);  // 100,000,000 × 10 × 3 does not fit
    EXPECT_EQ(king.damage1, kMax);
  }
}

TEST(WaveDirector, KeysRaiseDamageSetTheFireRateAndQuit) {
  Battle b;
  Player& unit = b.unit();
  const int damage = unit.damage;
  // Set to a known value first, so the check after E proves that the key assigns 0.05 and does not
  // scale the old rate.
  unit.attackRate = 2;
  b.game.Key(KeyCode::Q);
  b.game.Key(KeyCode::Q);
  EXPECT_EQ(unit.damage, damage + 10);
  b.game.Key(KeyCode::E);
  EXPECT_EQ(unit.attackRate, 0.05f);
  EXPECT_FALSE(b.engine().quitRequested());
  b.game.Key(KeyCode::Escape);
  EXPECT_TRUE(b.engine().quitRequested());
}

TEST(WaveDirector, KeysDoNothingOnceThePlayerUnitIsGone) {
  Battle b;
  b.unit().TakeDamage(1'000'000);
  // The removal shows after a frame; only then does the director's reference to the player read as
  // empty.
  b.game.Step();
  ASSERT_FALSE(b.director().player);
  b.game.Key(KeyCode::Q);
  b.game.Key(KeyCode::E);
  SUCCEED();
}

TEST(WaveDirector, CameraShakeStaysNearRestAndPutsTheCameraBack) {
  struct Case {
    float duration;
    bool moves;
  };
  // A zero or negative duration must leave the camera still on every sampled frame, not just
  // return it to rest at the end.
  for (Case c : {Case{0.15f, true}, Case{0.0f, false}, Case{-1.0f, false}}) {
    SCOPED_TRACE(c.duration);
    Battle b;
    const Vector3 rest = b.cameraPosition();
    b.director().Shake(c.duration, 0.15f, 30);
    bool moved = false;
    for (int f = 0; f < 8; ++f) {
      const Vector3 p = b.cameraPosition();
      moved = moved || !(p == rest);
      // The rest position is x = y = 0 and z = -10, so the distance from the origin is the shake's
      // offset. It may not exceed the strength of 0.15, apart from rounding.
      EXPECT_LE(Vector2::Distance(p.xy(), {0, 0}), 0.15f + 1e-4f);
      EXPECT_NEAR(p.z, -10, 1e-4);
      b.game.Step();
    }
    b.game.Step(4);
    EXPECT_EQ(moved, c.moves);
    EXPECT_EQ(b.cameraPosition(), rest);
  }
}

TEST(WaveDirector, OverlappingShakesLeaveTheCameraExactlyAtRest) {
  Battle b;
  const Vector3 rest = b.cameraPosition();
  // Hits every few frames, each a shake of its own that begins where the last left the camera.
  for (int hit = 0; hit < 12; ++hit) {
    // Durations, the last argument and the gaps of 1 to 4 frames all vary, so new shakes start at
    // different points of those still running.
    b.director().Shake(hit % 3 ? 0.15f : 0.1f, 0.15f, hit % 2 ? 30 : 50);
    b.game.Step(1 + hit % 4);
  }
  // Confirms that a shake is still under way; otherwise the final comparison could pass without
  // testing the return. The 0.3 s that follow are twice the longest shake.
  EXPECT_FALSE(b.cameraPosition() == rest);
  b.game.RunFor(0.3);
  EXPECT_EQ(b.cameraPosition(), rest);
}

TEST(WaveDirector, LostBattleStopsSpawningAndARestartReplaysTheLostWave) {
  Battle b([](Prefs& p) { p.SetInt("CurrentWave", 4); });
  Game& g = b.director();
  ASSERT_TRUE(b.runUntil([&] { return g.curEnemies.size() == 2; }, 10));
  EXPECT_EQ(g.waveCount, 6);
  b.unit().TakeDamage(1'000'000);
  // Far longer than the longest spawn pause of 2 s, so a spawn loop that was still running would
  // have added enemies.
  b.game.RunFor(10);
  EXPECT_EQ(g.curEnemies.size(), 2u);  // nothing more spawned, the wave never ends
  EXPECT_EQ(b.game.store().GetInt("CurrentWave"), 4);
  EXPECT_TRUE(b.hud().endGameScreen->activeSelf());

  b.game.Tap("RestartButton");
  b.game.Step();
  // The restart brings a new director, so from here on it is reached through Game::game and no
  // longer through g.
  ASSERT_TRUE(Game::game);
  b.game.RunFor(5.2);
  // The store still holds 4, since a lost wave is not saved, and 4 leads to wave 6 again.
  EXPECT_EQ(Game::game->waveCount, 6);
  EXPECT_EQ(Game::game->player->curHealth, 1000);
}

}  // namespace
}  // namespace mf::test
