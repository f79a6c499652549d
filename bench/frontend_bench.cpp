// The desktop front end's costs, on the software renderer (the slowest one it may get):
//  - drawing one "Game" frame mid-wave (40 enemies, 200 shots with trails, 20 floating numbers);
//  - frames of that battle playing on (the game ticks between them), plain and with the
//    effects of play on top: a merge burst, coins flying to the label, the camera shaken (the
//    board then drawn from its steady view);
//  - the prize wheel's dialog over that battle, its wheel turning (the dim, the panel, the
//    turned face), and the battle's units and shots each turned a different way;
//  - the game's own update of that frame (Engine::Tick), for comparison;
//  - start-up: from a new engine to the first drawn frame of "Loading", caches cold;
//  - the first frame of "Game", caches cold, and the pictures still rasterised after it; and the
//    same frame with its rasters read from the disk cache (a later run's first frame).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "battle/flying_coins.hpp"
#include "board/board_effects.hpp"
#include "board/board_event.hpp"
#include "board/slot.hpp"
#include "content/game_content.hpp"
#include "frontend/asset_locator.hpp"
#include "frontend/raster_cache.hpp"
#include "frontend/scene_renderer.hpp"
#include "frontend/sdl_handles.hpp"
#include "platform/camera.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/prize_wheel.hpp"
#include "platform/scene.hpp"
#include "platform/tap_target.hpp"
#include "platform/template.hpp"
#include "rewards/fade_message_manager.hpp"

namespace {

using namespace mf;

// A software renderer over a canvas-sized picture in memory.
struct Canvas {
  frontend::SurfacePtr surface{
      SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888)};
  frontend::RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
};

// The battle in full swing, topped up to its counts before every measured frame.
struct MidWave {
  static constexpr int kEnemies = 40, kShots = 200, kNumbers = 20;
  std::unique_ptr<Engine> engine;
  std::vector<Ref<GameObject>> enemies, shots;

  MidWave() {
    engine = std::make_unique<Engine>(Prefs::InMemory(), 7);
    engine->log.echo = false;
    content::RegisterGame(*engine);
    engine->scenes().LoadScene("Game");
    engine->Tick(1.0 / 60);
    TopUp();
    engine->Tick(1.0 / 60);  // start steps: enemies choose their looks
  }
  Scene& scene() { return *engine->activeScene(); }

  void TopUp() {
    Random& rnd = engine->random;
    const char* kinds[] = {"Prefabs/Knight", "Prefabs/Archer", "Prefabs/Mage"};
    std::erase_if(enemies, [](const Ref<GameObject>& o) { return !o || !o->activeInHierarchy(); });
    std::erase_if(shots, [](const Ref<GameObject>& o) { return !o || !o->activeInHierarchy(); });
    while (static_cast<int>(enemies.size()) < kEnemies) {
      auto* t = engine->resources.Load<Template>(kinds[enemies.size() % 3]);
      enemies.push_back(
          &scene().pool().Spawn(*t, {rnd.Range(-4.0f, 4.0f), rnd.Range(2.0f, 7.5f), 0}, 0));
    }
    auto* bullet = engine->resources.Load<Template>("Prefabs/Bullet");
    while (static_cast<int>(shots.size()) < kShots) {
      GameObject& s =
          scene().pool().Spawn(*bullet, {rnd.Range(-4.0f, 4.0f), rnd.Range(0.5f, 7.5f), 0}, 0);
      if (auto* body = s.GetComponent<Rigidbody2D>()) body->velocity = {rnd.Range(-2.0f, 2.0f), 9};
      shots.push_back(&s);
    }
    auto& numbers = FadeMessageManager::Instance;
    int shown = 0;
    for (const auto& o : scene().objects())
      shown += o->activeInHierarchy() && o->sourceTemplate() &&
               o->sourceTemplate()->name == "Prefabs/FadeMessage";
    for (int i = shown; numbers && i < kNumbers; ++i) {
      numbers->ShowMessage(std::to_string(rnd.Range(1000)),
                           {rnd.Range(-4.0f, 4.0f), rnd.Range(1.0f, 7.0f), 0});
    }
  }
};

void BM_DrawGameFrameMidWave(benchmark::State& state) {
  MidWave wave;
  Canvas canvas;
  frontend::SceneRenderer renderer(canvas.renderer.get(), frontend::FindAssetsFolder(), "",
                                   &wave.engine->log);
  renderer.Draw(wave.scene());  // the art is rasterised once, before measuring
  SDL_RenderFlush(canvas.renderer.get());
  for (auto _ : state) {
    renderer.Draw(wave.scene());
    SDL_RenderFlush(canvas.renderer.get());
  }
  state.counters["enemies"] = wave.enemies.size();
  state.counters["shots"] = wave.shots.size();
}
BENCHMARK(BM_DrawGameFrameMidWave)->Unit(benchmark::kMillisecond);

// The battle ticking between frames (shots move and leave trails, enemies fall), with or
// without the effects of play on top: a merge's burst and flash on the board every 0.6 s (each
// lasts that long), a coin flying to the label for six kills a second, the camera off its rest.
void DrawPlayingFrames(benchmark::State& state, bool effectsOn) {
  MidWave wave;
  Scene& scene = wave.scene();
  std::vector<BoardEffects*> effects = scene.FindObjectsOfType<BoardEffects>();
  std::vector<FlyingCoins*> coins = scene.FindObjectsOfType<FlyingCoins>();
  std::vector<Slot*> slots = scene.FindObjectsOfType<Slot>();
  Camera* camera = scene.mainCamera();
  Canvas canvas;
  frontend::SceneRenderer renderer(canvas.renderer.get(), frontend::FindAssetsFolder(), "",
                                   &wave.engine->log);
  renderer.Draw(scene);
  SDL_RenderFlush(canvas.renderer.get());
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    wave.engine->Tick(1.0 / 60);
    wave.TopUp();
    if (effectsOn) {
      if (frame % 36 == 0 && !effects.empty() && !slots.empty())
        effects[0]->OnBoardEvent(BoardEvent::Merged, *slots[(frame / 36) % slots.size()]);
      const Ref<GameObject>& fallen = wave.enemies[frame % wave.enemies.size()];
      if (frame % 10 == 0 && !coins.empty() && fallen)
        coins[0]->Throw(fallen->transform().position());
      if (camera) camera->transform().SetPosition({0.12f, -0.08f, -10});
    }
    ++frame;
    state.ResumeTiming();
    renderer.Draw(scene);
    SDL_RenderFlush(canvas.renderer.get());
  }
}
void BM_DrawGameFrameMidWavePlaying(benchmark::State& state) {
  DrawPlayingFrames(state, false);
}
BENCHMARK(BM_DrawGameFrameMidWavePlaying)->Unit(benchmark::kMillisecond);
void BM_DrawGameFrameMidWaveWithEffects(benchmark::State& state) {
  DrawPlayingFrames(state, true);
}
BENCHMARK(BM_DrawGameFrameMidWaveWithEffects)->Unit(benchmark::kMillisecond);

// Presses and releases the control `name` where a player would.
void Tap(Engine& engine, const char* name) {
  Scene* scene = engine.activeScene();
  GameObject* target = scene ? FindTapTarget(*scene, name) : nullptr;
  if (!target) return;
  const std::optional<Vector2> at = TapPointOf(*scene, *target);
  if (!at) return;
  engine.input.FeedPointerDown(*at);
  engine.Tick(1.0 / 60);
  engine.input.FeedPointerUp(*at);
  engine.Tick(1.0 / 60);
}

// The wheel's dialog open over the battle, its wheel kept turning: a new spin whenever one ends.
void BM_DrawGameFrameWheelSpinning(benchmark::State& state) {
  MidWave wave;
  Scene& scene = wave.scene();
  Tap(*wave.engine, "WheelButton");
  std::vector<PrizeWheel*> wheels = scene.FindObjectsOfType<PrizeWheel>();
  Canvas canvas;
  frontend::SceneRenderer renderer(canvas.renderer.get(), frontend::FindAssetsFolder(), "",
                                   &wave.engine->log);
  renderer.Draw(scene);
  SDL_RenderFlush(canvas.renderer.get());
  for (auto _ : state) {
    state.PauseTiming();
    for (PrizeWheel* w : wheels) {
      if (!w->isSpinning()) w->Spin();
    }
    wave.engine->Tick(1.0 / 60);
    wave.TopUp();
    state.ResumeTiming();
    renderer.Draw(scene);
    SDL_RenderFlush(canvas.renderer.get());
  }
  state.counters["wheels"] = wheels.size();
}
BENCHMARK(BM_DrawGameFrameWheelSpinning)->Unit(benchmark::kMillisecond);

// Every enemy and shot turned its own way, a little further each frame.
void BM_DrawGameFrameRotatedSprites(benchmark::State& state) {
  MidWave wave;
  Canvas canvas;
  frontend::SceneRenderer renderer(canvas.renderer.get(), frontend::FindAssetsFolder(), "",
                                   &wave.engine->log);
  renderer.Draw(wave.scene());
  SDL_RenderFlush(canvas.renderer.get());
  float turn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    turn += 3.7f;
    int i = 0;
    for (auto* list : {&wave.enemies, &wave.shots}) {
      for (const Ref<GameObject>& o : *list) {
        if (o) o->transform().SetRotation(turn + 37.0f * i++);
      }
    }
    state.ResumeTiming();
    renderer.Draw(wave.scene());
    SDL_RenderFlush(canvas.renderer.get());
  }
}
BENCHMARK(BM_DrawGameFrameRotatedSprites)->Unit(benchmark::kMillisecond);

// A label whose number changes (a countdown, the spin button's "Next 2:59"): a new text laid
// out and made ready to draw, as each second's new figure is.
void BM_NewCountdownText(benchmark::State& state) {
  Canvas canvas;
  Log log;
  log.echo = false;
  frontend::SceneRenderer renderer(canvas.renderer.get(), frontend::FindAssetsFolder(), "", &log);
  int seconds = 0;
  for (auto _ : state) {
    char text[32];
    std::snprintf(text, sizeof text, "Next %d:%02d", 2 + seconds / 60 % 8, seconds % 60);
    ++seconds;
    benchmark::DoNotOptimize(
        renderer.texts().Layout(text, 44, 0, TextAlign::Center, true, 1).pieces.size());
    renderer.texts().EndFrame();
  }
}
BENCHMARK(BM_NewCountdownText)->Unit(benchmark::kMicrosecond);

void BM_GameUpdateMidWave(benchmark::State& state) {
  MidWave wave;
  for (auto _ : state) {
    wave.engine->Tick(1.0 / 60);
    state.PauseTiming();
    wave.TopUp();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GameUpdateMidWave)->Unit(benchmark::kMillisecond);

void BM_StartupToFirstLoadingFrame(benchmark::State& state) {
  for (auto _ : state) {
    Engine engine(Prefs::InMemory(), 1);
    engine.log.echo = false;
    content::RegisterGame(engine);
    engine.scenes().LoadScene("Loading");
    engine.Tick(1.0 / 60);
    Canvas canvas;
    frontend::SceneRenderer renderer(canvas.renderer.get(), frontend::FindAssetsFolder(), "",
                                     &engine.log);
    renderer.Draw(*engine.activeScene());
    SDL_RenderFlush(canvas.renderer.get());
  }
}
BENCHMARK(BM_StartupToFirstLoadingFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first frame of "Game" with every cache cold (the scene's art, texts and hidden dialogs are
// made in it), and how many pictures were still rasterised later, in the first 600 frames of a
// wave being fought (first spawns of each enemy, shots, effects).
void BM_FirstGameFrameCold(benchmark::State& state) {
  std::size_t later = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MidWave wave;
    Canvas canvas;
    frontend::SceneRenderer renderer(canvas.renderer.get(), frontend::FindAssetsFolder(), "",
                                     &wave.engine->log);
    state.ResumeTiming();
    renderer.Draw(wave.scene());
    SDL_RenderFlush(canvas.renderer.get());
    state.PauseTiming();
    renderer.textures().FinishBackground();  // the templates' art, made while frames go on
    const std::size_t first = renderer.textures().rasterisations();
    for (int frame = 0; frame < 600; ++frame) {
      wave.engine->Tick(1.0 / 60);
      wave.TopUp();
      renderer.Draw(wave.scene());
    }
    later = renderer.textures().rasterisations() - first;
    state.ResumeTiming();
  }
  state.counters["rasterised_later"] = later;
}
BENCHMARK(BM_FirstGameFrameCold)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same first frame in a later run: the rasters read back from the disk cache (warmed by one
// untimed frame into a folder of its own), the texts and textures still made afresh.
void BM_FirstGameFrameFromDiskCache(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("mergefort-bench-rasters-" + std::to_string(getpid()));
  frontend::RasterCache::Shared().SetFolder(folder);
  auto firstFrame = [&](bool timed) {
    if (timed) state.PauseTiming();
    MidWave wave;
    Canvas canvas;
    frontend::SceneRenderer renderer(canvas.renderer.get(), frontend::FindAssetsFolder(), "",
                                     &wave.engine->log);
    if (timed) state.ResumeTiming();
    renderer.Draw(wave.scene());
    SDL_RenderFlush(canvas.renderer.get());
    if (timed) state.PauseTiming();
    renderer.textures().FinishBackground();
    if (timed) state.ResumeTiming();
  };
  firstFrame(false);
  for (auto _ : state) firstFrame(true);
  frontend::RasterCache::Shared().SetFolder({});
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_FirstGameFrameFromDiskCache)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
