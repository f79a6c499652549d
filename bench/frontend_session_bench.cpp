// A real played session, drawn on the software renderer: the bot plays the Game scene for three
// game minutes (every tenth frame drawn, so the front end's caches hold what a player's would),
// then 600 frames of play are drawn and timed one by one. During them the prize wheel's dialog
// opens and its wheel turns, and a level-up dialog opens; the bot is off meanwhile, so the
// dialogs stay up as long as a person would keep them.
//
// Reported per run: the frame times' p50, p95, p99 and max, and the first frame of each dialog
// (the frame that shows it first, where any art not yet rasterised would be made); the first
// frame of the scene (caches cold) and how many pictures the three minutes of play still had
// to rasterise after it (first spawns, sizes of animations).
// MERGEFORT_SLOWEST_FRAMES=N also prints the N slowest timed frames, by number, on stderr.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "bot/autoplay_run.hpp"
#include "content/game_content.hpp"
#include "economy/level_manager.hpp"
#include "frontend/asset_locator.hpp"
#include "frontend/scene_renderer.hpp"
#include "frontend/sdl_handles.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "platform/tap_target.hpp"

namespace {

using namespace mf;
using Clock = std::chrono::steady_clock;

struct Canvas {
  frontend::SurfacePtr surface{
      SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888)};
  frontend::RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
};

// Presses and releases the control `name` where a player would; false when no tap reaches it.
bool Tap(Engine& engine, const char* name) {
  Scene* scene = engine.activeScene();
  GameObject* target = scene ? FindTapTarget(*scene, name) : nullptr;
  std::optional<Vector2> at = target ? TapPointOf(*scene, *target) : std::nullopt;
  if (!at) return false;
  engine.input.FeedPointerDown(*at);
  engine.Tick(1.0 / 60);
  engine.input.FeedPointerUp(*at);
  return true;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t at = std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5));
  return v[at];
}

void BM_PlayedSessionFrames(benchmark::State& state) {
  for (auto _ : state) {
    Engine engine(Prefs::InMemory(), 3);
    engine.log.echo = false;
    content::RegisterGame(engine);
    engine.scenes().LoadScene("Game");
    Canvas canvas;
    frontend::SceneRenderer renderer(canvas.renderer.get(), frontend::FindAssetsFolder(), "",
                                     &engine.log);
    double firstFrame = 0;
    std::size_t rasterisedInPlay = 0;
    auto draw = [&] {
      const auto start = Clock::now();
      renderer.Draw(*engine.activeScene());
      SDL_RenderFlush(canvas.renderer.get());
      return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    {
      // The bot leaves the wheel alone, so its free spin is ready when the timed frames come.
      bot::RunOptions options;
      options.seed = 3;
      options.bot.visitsWheel = false;
      bot::Autoplayer bot(engine, options.bot);
      bot.Follow();
      std::size_t first = 0;
      for (int frame = 0; engine.time.time < 180 && !engine.quitRequested(); ++frame) {
        engine.Tick(1.0 / 60);
        if (frame % 10 == 0) {
          const double ms = draw();
          if (frame == 0) {
            firstFrame = ms;
            renderer.textures().FinishBackground();  // the templates' art, made meanwhile
            first = renderer.textures().rasterisations();
          }
        }
      }
      rasterisedInPlay = renderer.textures().rasterisations() - first;
    }

    std::vector<double> times;
    double wheelFirst = 0, levelFirst = 0;
    for (int frame = 0; frame < 600; ++frame) {
      bool firstOfDialog = false;
      if (frame == 60) firstOfDialog = Tap(engine, "WheelButton");
      if (frame == 90) Tap(engine, "SpinButton");
      if (frame == 420) Tap(engine, "WheelCloseButton");
      if (frame == 450 && LevelManager::Instance) {
        // Enough XP for the next level: the level-up dialog opens with its prize.
        LevelManager::Instance->CurrentXP = 1 << 24;
        LevelManager::Instance->CheckLevel();
        firstOfDialog = true;
      }
      if (frame == 560) Tap(engine, "LevelUpCloseButton");
      engine.Tick(1.0 / 60);
      const double ms = draw();
      times.push_back(ms);
      if (firstOfDialog && frame == 60) wheelFirst = ms;
      if (firstOfDialog && frame == 450) levelFirst = ms;
    }
    if (const char* slowest = std::getenv("MERGEFORT_SLOWEST_FRAMES")) {
      // The N slowest frames by number (0 to 599), to find what they draw.
      std::vector<int> order(times.size());
      for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
      std::sort(order.begin(), order.end(), [&](int a, int b) { return times[a] > times[b]; });
      const std::size_t n = std::min(order.size(), static_cast<std::size_t>(std::atoi(slowest)));
      for (std::size_t i = 0; i < n; ++i)
        std::fprintf(stderr, "frame %d: %.2f ms\n", order[i], times[order[i]]);
    }
    double total = 0;
    for (double t : times) total += t;
    state.SetIterationTime(total / 1000);
    state.counters["p50_ms"] = Percentile(times, 0.50);
    state.counters["p95_ms"] = Percentile(times, 0.95);
    state.counters["p99_ms"] = Percentile(times, 0.99);
    state.counters["max_ms"] = Percentile(times, 1.0);
    state.counters["wheel_first_ms"] = wheelFirst;
    state.counters["level_first_ms"] = levelFirst;
    state.counters["game_first_ms"] = firstFrame;
    state.counters["rasterised_in_play"] = rasterisedInPlay;
  }
}
BENCHMARK(BM_PlayedSessionFrames)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
