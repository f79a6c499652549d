#include "bot/autoplay_run.hpp"

#include <chrono>
#include <cmath>
#include <ostream>

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/scene.hpp"

namespace mf::bot {

namespace {
// Log lines are read from the engine's sink this often; far below what the sink holds.
constexpr int kLogEveryFrames = 60;

BotSettings WithSeed(BotSettings s, std::uint32_t seed) {
  s.seed = seed;
  return s;
}
}  // namespace

AutoplayRun::AutoplayRun(Engine& engine, RunOptions options)
    : engine_(&engine),
      options_(std::move(options)),
      bot_(engine, WithSeed(options_.bot, options_.seed)) {}

RunStats AutoplayRun::Run() {
  Engine& engine = *engine_;
  const bool echo = engine.log.echo;
  engine.log.echo = false;
  engine.log.TakeNew();  // what was logged before the run is not the run's
  errors_ = 0;
  bot_.Follow();

  const double start = engine.time.time;
  const double length = options_.minutes * 60.0;
  double nextProgress = 60.0;
  int frames = 0;
  bool interrupted = false;
  const auto wallStart = std::chrono::steady_clock::now();
  while (engine.time.time - start < length && !engine.quitRequested()) {
    if (options_.interrupted && options_.interrupted()) {
      interrupted = true;
      break;
    }
    engine.Tick(kFrame);
    if (++frames % kLogEveryFrames == 0) DrainLog();
    const double played = engine.time.time - start;
    if (played >= nextProgress) {
      Progress(played);
      nextProgress += 60.0;
    }
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  DrainLog();
  engine.log.echo = echo;

  RunStats stats = bot_.Stats();
  const double played = engine.time.time - start;
  // A run that went the distance played the minutes asked (its last frame may pass them by a
  // fraction of a frame); one cut short says how far it got.
  const bool complete = played >= length;
  stats.gameMinutes = complete ? options_.minutes : played / 60.0;
  stats.interrupted = interrupted;
  stats.seed = options_.seed;
  stats.errorsLogged = errors_;
  stats.gameSecondsPerWallSecond = wall > 0 ? played / wall : 0;
  return stats;
}

void AutoplayRun::Progress(double gameSeconds) {
  if (!options_.progress) return;
  const long long minute = std::llround(std::floor(gameSeconds / 60.0));
  const SaveWatch& save = bot_.save();
  *options_.progress << "autoplay " << minute << " min: cleared wave " << save.lastClearedWave()
                     << ", coins " << save.coins() << ", level " << save.level() << ", best turret "
                     << save.bestTurretNow() << ", deaths " << bot_.deaths() << std::endl;
}

void AutoplayRun::DrainLog() {
  for (const Log::Line& line : engine_->log.TakeNew()) {
    if (line.level != Log::Level::Error) continue;
    ++errors_;
    if (options_.progress) *options_.progress << "autoplay: game error: " << line.text << "\n";
  }
}

}  // namespace mf::bot
