#pragma once
// The real game, headless: an engine with the game's content, a store (in memory unless a
// folder is given), a fixed seed and 1/60 s frames, driven by pointer presses as a player's.
//
//   test::GameFixture game;                 // "Game" from a fresh store
//   test::GameFixture game({.prepare = [](Prefs& p) { p.SetInt("Slot_0", 3); }});
//   game.Tap("BuyButton"); game.Drag("Slot0", "Slot1"); game.RunFor(5);
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "content/game_content.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/pointer_gesture.hpp"
#include "platform/scene.hpp"
#include "platform/tap_target.hpp"
#include "support/rules_tuning.hpp"

namespace mf::test {

class GameFixture {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  struct Options {
    std::string scene = "Game";
    std::uint32_t seed = 1;
    /// A folder for a real SQLite store; empty: a store in memory.
    std::filesystem::path dataDir{};
    /// Runs on the store before the scene loads (a saved game to start from).
    std::function<void(Prefs&)> prepare{};
    /// The game's numbers (default: the rule tests' own, RulesTuning; Shipped() for the
    /// balance as shipped).
    content::Tuning tuning = RulesTuning();
  };

  GameFixture() : GameFixture(Options{}) {}
  explicit GameFixture(Options options) : engine(OpenStore(options.dataDir), options.seed) {
    engine.log.echo = false;
    if (options.prepare) options.prepare(engine.prefs());
    content::RegisterGame(engine, options.tuning);
    std::string error = engine.scenes().LoadScene(options.scene);
    EXPECT_EQ(error, "");
  }

  Scene& scene() { return *engine.activeScene(); }
  Prefs& store() { return engine.prefs(); }
  Log& log() { return engine.log; }
  RecordingAudio& audio() { return static_cast<RecordingAudio&>(engine.audio()); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
  }
  void RunFor(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }

  /// The first active object named `name`, or nullptr.
  GameObject* Find(std::string_view name) { return scene().Find(name); }
  template <class T>
  T* Get(std::string_view name) {
    GameObject* o = Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }

  // --- the pointer, in world points (through the main camera) or at named objects ---
  Vector2 CanvasOf(Vector2 world) {
    return scene().mainCamera()->WorldToScreenPoint(Vector3(world.x, world.y, 0)).xy();
  }
  void PressAt(Vector2 world) {
    engine.input.FeedPointerDown(CanvasOf(world));
    Step();
  }
  void MoveTo(Vector2 world) {
    engine.input.FeedPointerMove(CanvasOf(world));
    Step();
  }
  void ReleaseAt(Vector2 world) {
    engine.input.FeedPointerUp(CanvasOf(world));
    Step();
  }
  void TapAt(Vector2 world) {
    PressAt(world);
    ReleaseAt(world);
  }

  /// Canvas point a tap on `name` uses; fails the test when nothing by that name is tappable.
  Vector2 TapPoint(std::string_view name) {
    GameObject* target = FindTapTarget(scene(), name);
    EXPECT_NE(target, nullptr) << "nothing tappable is named " << name;
    if (!target) return {};
    return *TapPointOf(scene(), *target);
  }
  void Press(std::string_view name) {
    engine.input.FeedPointerDown(TapPoint(name));
    Step();
  }
  void Release(std::string_view name) {
    engine.input.FeedPointerUp(TapPoint(name));
    Step();
  }
  void Tap(std::string_view name) { Play(PointerGesture::Tap(TapPoint(name))); }
  /// Press on `from`, move over `frames` frames, release on `to`.
  void Drag(std::string_view from, std::string_view to, int frames = 6) {
    Vector2 a = TapPoint(from), b = TapPoint(to);
    Play(PointerGesture::Drag(a, b, frames));
  }
  /// Feeds a whole gesture, one step a frame.
  void Play(PointerGesture gesture) {
    while (!gesture.done()) {
      gesture.FeedNext(engine.input);
      Step();
    }
  }
  void Key(KeyCode key) {
    engine.input.FeedKey(key);
    Step();
  }

  Engine engine;

 private:
  static std::unique_ptr<Prefs> OpenStore(const std::filesystem::path& dir) {
    if (dir.empty()) return Prefs::InMemory();
    auto opened = Prefs::Open(dir);
    EXPECT_TRUE(opened.prefs) << opened.error;
    return std::move(opened.prefs);
  }
};

/// A fresh temporary folder, removed when the object goes.
class TempDir {
 public:
  TempDir() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("mergefort-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace mf::test
