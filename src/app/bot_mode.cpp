// --autoplay: the bot plays, headless for a number of game minutes as fast as it can, or in the
// window until it is closed. Either way its summary ends the run on standard output.
#include <cstdlib>
#include <iostream>
#include <optional>

#include "app/run_modes.hpp"
#include "app/stop_signal.hpp"
#include "platform/engine.hpp"
#ifdef MERGEFORT_HAS_BOT
#include "bot/autoplay_run.hpp"
#include "bot/autoplayer.hpp"
#endif

namespace mf {

bool BotOptionsAreSound(const Options& options) {
#ifdef MERGEFORT_HAS_BOT
  if (bot::BotSettings::Persona(options.persona)) return true;
  std::cerr << "mergefort: there is no bot persona named '" << options.persona << "' ("
            << bot::BotSettings::kPersonaNames << ")\n";
  return false;
#else
  if (!options.autoplay) return true;
  std::cerr << "mergefort: this build has no bot\n";
  return false;
#endif
}

int RunBotMode(RunContext& run) {
#ifdef MERGEFORT_HAS_BOT
  const bot::BotSettings persona = *bot::BotSettings::Persona(run.options.persona);
  bot::RunStats stats;
  int code = 0;
  if (run.options.headless) {
    // No one reads the store while a headless bot plays, so it is held for the whole run: a
    // commit then takes and drops no file locks (a coin flush on every kill adds up). A store
    // that cannot be held is played on shared.
    if (!run.engine.prefs().HoldExclusively())
      run.engine.log.Info(run.engine.prefs().lastError() + "; it stays shared for this run");
    bot::RunOptions options;
    options.bot = persona;
    options.minutes = run.options.minutes;
    options.seed = run.seed;
    options.progress = &std::cerr;
    options.interrupted = StopRequested;
    // For tuning: every gesture of the bot on standard error.
    if (std::getenv("MERGEFORT_BOT_TRACE")) options.bot.trace = &std::cerr;
    bot::AutoplayRun autoplay(run.engine, std::move(options));
    stats = autoplay.Run();
  } else {
#ifdef MERGEFORT_HAS_FRONTEND
    bot::BotSettings settings = persona;
    settings.seed = run.seed;
    bot::Autoplayer player(run.engine, settings);
    player.Follow();
    const double start = run.engine.time.time;
    code = RunWindowMode(run);
    stats = player.Stats();
    stats.gameMinutes = (run.engine.time.time - start) / 60.0;
    stats.seed = run.seed;
#else
    std::cerr << "mergefort: this build has no window; run the bot with --headless --autoplay\n";
    code = 1;
#endif
  }
  if (code == 0)
    std::cout << (run.options.json ? stats.SummaryJson() + "\n" : stats.SummaryText())
              << std::flush;
  return code;
#else
  (void)run;
  return 1;
#endif
}

}  // namespace mf
