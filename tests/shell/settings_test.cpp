// The music and sound-effect switches of the "Game" scene, as the player and the store see them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "board/board_helpers.hpp"
#include "platform/audio.hpp"
#include "platform/rect_transform.hpp"
#include "platform/slider.hpp"
#include "platform/ui_control.hpp"
#include "shell/music_manager.hpp"
#include "shell/sfx_manager.hpp"

namespace mf::test {
namespace {

using Kind = RecordingAudio::Event::Kind;

int Count(GameFixture& game, Kind kind, const std::string& clip = "") {
  const auto& events = game.audio().events;
  return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) {
    return e.kind == kind && (clip.empty() || e.clip == clip);
  }));
}

// The sliders sit in the settings dialog, hidden until it is opened: reach them through their
// managers.
Slider& MusicSlider(GameFixture& game) {
  return *game.Get<MusicManager>("MusicSource")->musicToggle;
}
Slider& SfxSlider(GameFixture&) {
  return *SFXManager::Instance->sfxToggle;
}

TEST(Settings, AFirstRunPlaysMusicAndSoundsWithBothSwitchesOn) {
  GameFixture game(With(SavedGame({}, {{"Coins", 1000}})));
  game.Step();
  EXPECT_EQ(Count(game, Kind::Start, "Music/Loop"), 1);
  EXPECT_EQ(MusicSlider(game).value(), 1);
  EXPECT_EQ(SfxSlider(game).value(), 1);
  game.Tap("BuyButton");
  EXPECT_EQ(game.audio().OneShotCount("Sounds/Purchase"), 1);
}

// Through the controls a player uses: the settings button, then a press on the slider's left.
TEST(Settings, TheMusicSwitchStopsTheMusicAtOnceAndIsRememberedNextTime) {
  TempDir dir;
  {
    GameFixture game(With(nullptr, dir.path()));
    game.Step();
    game.Tap("SettingsButton");
    ASSERT_TRUE(game.scene().Find("SettingsDialog"));
    const RectTransform& rect = *game.Get<RectTransform>("MusicSlider");
    const Vector2 left = rect.center() - Vector2(rect.scaledSize().x * 0.45f, 0);
    game.engine.input.FeedPointerDown(left);
    game.Step();
    game.engine.input.FeedPointerUp(left);
    game.Step();
    EXPECT_EQ(MusicSlider(game).value(), 0);
    EXPECT_EQ(Count(game, Kind::Stop), 1);
    EXPECT_EQ(game.store().GetInt("hasMusic", 9), 0);
    game.Tap("SettingsCloseButton");
    EXPECT_FALSE(game.scene().Find("SettingsDialog"));
    game.engine.Shutdown();
  }
  GameFixture again(With(nullptr, dir.path()));
  again.Step();
  EXPECT_EQ(Count(again, Kind::Start, "Music/Loop"), 0);
  EXPECT_EQ(MusicSlider(again).value(), 0);

  MusicSlider(again).SetValue(1);
  EXPECT_EQ(Count(again, Kind::Start, "Music/Loop"), 1);
  EXPECT_EQ(again.store().GetInt("hasMusic", 9), 1);
}

// A switch flips wherever it is tapped: its left end, its middle, its knob and its right end,
// both ways, for music and sound effects alike; a drag across it still sets it where it ends.
TEST(Settings, ATapAnywhereOnASwitchFlipsIt) {
  GameFixture game(With(nullptr));
  game.Step();
  game.Tap("SettingsButton");
  ASSERT_TRUE(game.scene().Find("SettingsDialog"));
  struct Switch {
    const char* name;
    const char* key;
  };
  for (const Switch& sw : {Switch{"MusicSlider", "hasMusic"}, Switch{"SFXSlider", "hasSFX"}}) {
    SCOPED_TRACE(sw.name);
    Slider& slider = *game.Get<Slider>(sw.name);
    const RectTransform& rect = *game.Get<RectTransform>(sw.name);
    const float half = rect.scaledSize().x / 2;
    int expected = 1;
    ASSERT_EQ(slider.value(), expected);
    for (float at : {-0.45f, 0.0f, 0.2f, 0.45f, 0.35f, -0.2f}) {  // of the width, from its centre
      SCOPED_TRACE(at);
      const Vector2 point = rect.center() + Vector2(2 * half * at, 0);
      for (int twice = 0; twice < 2; ++twice) {
        game.engine.input.FeedPointerDown(point);
        game.Step();
        game.engine.input.FeedPointerUp(point);
        game.Step();
        expected = 1 - expected;
        EXPECT_EQ(slider.value(), expected);
        EXPECT_EQ(game.store().GetInt(sw.key, 9), expected);
      }
    }
    // A drag from the left end to the right end turns it on, and back turns it off.
    const Vector2 left = rect.center() - Vector2(half * 0.9f, 0);
    const Vector2 right = rect.center() + Vector2(half * 0.9f, 0);
    game.Play(PointerGesture::Drag(left, right, 6));
    EXPECT_EQ(slider.value(), 1);
    game.Play(PointerGesture::Drag(right, left, 6));
    EXPECT_EQ(slider.value(), 0);
    EXPECT_EQ(game.store().GetInt(sw.key, 9), 0);
    slider.SetValue(1);
  }
}

// A moved switch is on disk at once, not at the next save of something else; a save that fails
// is an error line, not silence.
TEST(Settings, AMovedSwitchIsOnDiskAtOnceAndAFailedSaveIsLogged) {
  TempDir dir;
  GameFixture game(With(nullptr, dir.path()));
  game.Step();
  MusicSlider(game).SetValue(0);
  SfxSlider(game).SetValue(0);
  std::map<std::string, std::string> saved = StoreFile(dir.path());
  EXPECT_EQ(saved["hasMusic"], "0");
  EXPECT_EQ(saved["hasSFX"], "0");

  // Another program refuses every write to the store from now on.
  const std::string refuse = "sqlite3 '" + (dir.path() / "prefs.sqlite3").string() +
                             "' \"CREATE TRIGGER refuse BEFORE INSERT ON prefs "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END\"";
  ASSERT_EQ(std::system(refuse.c_str()), 0);
  MusicSlider(game).SetValue(1);
  SfxSlider(game).SetValue(1);
  auto errorBeginning = [&](const std::string& start) {
    for (const auto& line : game.log().lines())
      if (line.level == Log::Level::Error && line.text.rfind(start, 0) == 0) return true;
    return false;
  };
  EXPECT_TRUE(errorBeginning("The music setting could not be saved: "));
  EXPECT_TRUE(errorBeginning("The sound-effect setting could not be saved: "));
  EXPECT_EQ(StoreFile(dir.path())["hasMusic"], "0");
  EXPECT_EQ(game.store().GetInt("hasMusic", 9), 1);  // kept, for the next save to try again
}

struct Stored {
  int hasSfx;  // −1: no key
  float slider;
};

class SfxSwitchAtStart : public ::testing::TestWithParam<Stored> {};

TEST_P(SfxSwitchAtStart, ShowsOnOnlyForOne) {
  const int stored = GetParam().hasSfx;
  GameFixture game(With([stored](Prefs& p) {
    if (stored >= 0) p.SetInt("hasSFX", stored);
    p.SetInt("Coins", 500);
  }));
  game.Step();
  EXPECT_EQ(SfxSlider(game).value(), GetParam().slider);
  game.Tap("BuyButton");
  EXPECT_EQ(game.audio().OneShotCount("Sounds/Purchase"), GetParam().slider == 1 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, SfxSwitchAtStart,
                         ::testing::Values(Stored{-1, 1}, Stored{1, 1}, Stored{0, 0},
                                           Stored{2, 0}));

// Every effect reads the store when it would play, not a copy taken at start.
TEST(Settings, SoundEffectsFollowTheStoreFromTheVeryNextSound) {
  GameFixture game(With(SavedGame({}, {{"Coins", 5000}, {"hasSFX", 0}})));
  game.Step();
  SFXManager& sfx = *SFXManager::Instance;
  auto voices = [&] {
    int n = 0;
    for (int i = 0; i < 3; ++i)
      n += game.audio().OneShotCount("Sounds/Monster" + std::to_string(i));
    return n;
  };

  game.Tap("BuyButton");
  sfx.PlayMonsterVoiceClip();
  EXPECT_EQ(game.audio().OneShotCount("Sounds/Purchase"), 0);
  EXPECT_EQ(voices(), 0);
  EXPECT_EQ(BoardContents().size(), 1u);  // bought all the same

  game.store().SetInt("hasSFX", 1);
  game.Tap("BuyButton");
  sfx.PlayMonsterVoiceClip();
  EXPECT_EQ(game.audio().OneShotCount("Sounds/Purchase"), 1);
  ASSERT_EQ(voices(), 1);
  EXPECT_FLOAT_EQ(game.audio().events.back().volume, 0.5f);

  // The switch writes the store the effects read (it still shows the off it started with).
  SfxSlider(game).SetValue(1);
  EXPECT_EQ(game.store().GetInt("hasSFX", 9), 1);
  SfxSlider(game).SetValue(0);
  EXPECT_EQ(game.store().GetInt("hasSFX", 9), 0);
  sfx.PlayMonsterVoiceClip();
  EXPECT_EQ(voices(), 1);
  SfxSlider(game).SetValue(1);

  // All three voices are in use, and an empty list is silent.
  for (int i = 0; i < 60; ++i) sfx.PlayMonsterVoiceClip();
  for (int i = 0; i < 3; ++i)
    EXPECT_GT(game.audio().OneShotCount("Sounds/Monster" + std::to_string(i)), 0);
  sfx.MonsterVoices.clear();
  const std::size_t events = game.audio().events.size();
  sfx.PlayMonsterVoiceClip();
  EXPECT_EQ(game.audio().events.size(), events);
}

// The whole row of a switch answers for it: a tap on its label flips it, in the settings dialog
// and in the pause dialog, while a tap just past the row's right end does not.
TEST(Settings, ATapOnASwitchsLabelFlipsIt) {
  GameFixture game(With(nullptr));
  game.Step();
  auto tap = [&](Vector2 at) {
    game.engine.input.FeedPointerDown(at);
    game.Step();
    game.engine.input.FeedPointerUp(at);
    game.Step();
  };
  struct Row {
    const char* opener;
    const char* closer;
    const char* slider;
    const char* label;
  };
  for (const Row& row :
       {Row{"SettingsButton", "SettingsCloseButton", "MusicSlider", "MusicSliderLabel"},
        Row{"PauseButton", "ResumeButton", "PauseSFXSlider", "PauseSFXLabel"}}) {
    SCOPED_TRACE(row.slider);
    game.Tap(row.opener);
    Slider& slider = *game.Get<Slider>(row.slider);
    const RectTransform& label = *game.Get<RectTransform>(row.label);
    const float before = slider.value();
    const Vector2 left = label.center() - Vector2(label.scaledSize().x * 0.45f, 0);
    for (Vector2 at : {left, label.center()}) {
      tap(at);
      EXPECT_NE(slider.value(), before);
      tap(at);
      EXPECT_EQ(slider.value(), before);
    }
    const RectTransform& rect = *game.Get<RectTransform>(row.slider);
    tap(rect.center() + Vector2(rect.scaledSize().x / 2 + 60, 0));  // past the right end
    EXPECT_EQ(slider.value(), before);
    game.Tap(row.closer);
  }
}

}  // namespace
}  // namespace mf::test
