// mergefort: picks the window or the headless driver, opens the save, runs the game.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "app/headless_driver.hpp"
#include "app/options.hpp"
#include "content/game_content.hpp"
#include "platform/data_dir.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "platform/toast.hpp"
#ifdef MERGEFORT_HAS_FRONTEND
#include "frontend/asset_locator.hpp"
#include "frontend/frontend.hpp"
#endif
#ifdef MERGEFORT_HAS_BOT
#include "bot/autoplay_run.hpp"
#include "bot/autoplayer.hpp"
#endif

namespace {

// The signal that asked the run to stop (SIGINT, SIGTERM), 0 while none has.
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int signal) {
  gStop = signal;
}

// A name the content refers to that is not there (a template, a sound, a sprite's art, a scene
// object) stops the start: the game would run on without what it names, and say nothing.
bool WiringIsSound() {
  mf::Wiring::ArtExists art;
#ifdef MERGEFORT_HAS_FRONTEND
  // Without a folder of art the window draws placeholders; the sprites then go unchecked.
  if (std::filesystem::path folder = mf::frontend::FindAssetsFolder(); !folder.empty()) {
    art = [folder](std::string_view name) {
      std::error_code ec;
      return std::filesystem::is_regular_file(folder / (std::string(name) + ".svg"), ec);
    };
  }
#endif
  const std::vector<std::string> problems = mf::content::CheckWiring(art);
  constexpr std::size_t kShown = 10;
  for (std::size_t i = 0; i < problems.size() && i < kShown; ++i)
    std::cerr << "mergefort: broken reference: " << problems[i] << "\n";
  if (problems.size() > kShown)
    std::cerr << "mergefort: ... and " << problems.size() - kShown << " more\n";
  return problems.empty();
}

}  // namespace

int main(int argc, char** argv) {
  mf::Options options;
  if (std::string error = mf::ParseOptions(argc, argv, options); !error.empty()) {
    std::cerr << "mergefort: " << error << "\n";
    return 2;
  }
  if (options.help) {
    std::cout << mf::UsageText();
    return 0;
  }
  if (options.version) {
    std::cout << "mergefort " << MERGEFORT_VERSION << "\n";
    return 0;
  }
  if (std::string error = mf::CheckFiles(options); !error.empty()) {
    std::cerr << "mergefort: " << error << "\n";
    return 1;
  }

#ifdef MERGEFORT_HAS_FRONTEND
  // Nowhere to show a window: say so before the save is taken.
  if (options.screenshot.empty() && !options.headless) {
    if (std::string why = mf::frontend::DisplayProblem(); !why.empty()) {
      std::cerr << "mergefort: " << why << "\n";
      return 1;
    }
  }
#endif
#ifdef MERGEFORT_HAS_BOT
  const std::optional<mf::bot::BotSettings> persona =
      mf::bot::BotSettings::Persona(options.persona);
  if (!persona) {
    std::cerr << "mergefort: there is no bot persona named '" << options.persona << "' ("
              << mf::bot::BotSettings::kPersonaNames << ")\n";
    return 2;
  }
#endif

  std::filesystem::path dataDir = mf::ResolveDataDir(options.dataDir);
  mf::Prefs::OpenResult store = mf::Prefs::Open(dataDir);
  if (!store.prefs) {
    std::cerr << "mergefort: " << store.error << "\n";
    return 1;
  }
  std::uint32_t seed =
      options.seed
          ? *options.seed
          : static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  mf::Engine engine(std::move(store.prefs), seed);
  mf::content::RegisterGame(engine);
  if (!WiringIsSound()) return 1;
  std::string start =
      options.scene.empty() ? engine.scenes().buildList().front().name : options.scene;
  if (!engine.scenes().Contains(start)) {
    std::cerr << "mergefort: there is no scene named '" << start << "' (Loading, Menu or Game)\n";
    return 2;
  }
  // The window loads the first scene itself once its sound device is ready, so the first
  // scene's music is heard; every other mode starts the scene now.
  const bool windowed = options.screenshot.empty() && !options.headless;
  if (!windowed) engine.scenes().LoadScene(start);
  if (!store.warning.empty()) engine.log.Error(store.warning);
  if (!store.notice.empty()) {
    const std::string notice = store.notice;
    if (engine.activeScene()) {
      mf::Toast::Show(*engine.activeScene(), notice);
    } else if (!options.autoplay) {
      auto shown = std::make_shared<bool>(false);
      engine.scenes().onSceneLoaded = [shown, notice](mf::Scene& scene) {
        if (!*shown) mf::Toast::Show(scene, notice);
        *shown = true;
      };
    }
  }
  // A closed terminal (SIGHUP) ends the game like a polite kill: the loop stops, the store saves.
  // No SA_RESTART: a script read from standard input that is waiting for its next line gets
  // its read interrupted, so the stop is seen at once instead of at the next line.
  struct sigaction stop = {};
  stop.sa_handler = OnSignal;
  sigemptyset(&stop.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &stop, nullptr);

  mf::HeadlessDriver::Screenshot screenshot;
#ifdef MERGEFORT_HAS_FRONTEND
  screenshot = [font = options.font](mf::Engine& e, const std::string& file) {
    return mf::frontend::SaveScreenshot(e, file, font);
  };
#endif

#ifdef MERGEFORT_HAS_FRONTEND
  mf::frontend::WindowOptions window;
  window.fontPath = options.font;
  window.fullscreen = options.fullscreen;
  window.startScene = start;
  window.stopRequested = [] { return gStop != 0; };
#endif

  int code = 0;
  if (!options.screenshot.empty()) {
    mf::HeadlessDriver driver(engine, std::cout, screenshot);
    driver.Frames(options.frames < 0 ? 60 : options.frames);
    std::string error =
        screenshot ? screenshot(engine, options.screenshot) : "screenshots are not built in";
    if (!error.empty()) {
      std::cerr << "mergefort: " << error << "\n";
      code = 1;
    }
#ifdef MERGEFORT_HAS_BOT
  } else if (options.autoplay) {
    // The bot plays: headless for a number of game minutes as fast as it can, or in the
    // window until it is closed. Either way the summary ends the run on standard output.
    mf::bot::RunStats stats;
    if (options.headless) {
      mf::bot::RunOptions run;
      run.bot = *persona;
      run.minutes = options.minutes;
      run.seed = seed;
      run.progress = &std::cerr;
      run.interrupted = [] { return gStop != 0; };
      // For tuning: every gesture of the bot on standard error.
      if (std::getenv("MERGEFORT_BOT_TRACE")) run.bot.trace = &std::cerr;
      mf::bot::AutoplayRun autoplay(engine, std::move(run));
      stats = autoplay.Run();
    } else {
#ifdef MERGEFORT_HAS_FRONTEND
      mf::bot::BotSettings settings = *persona;
      settings.seed = seed;
      mf::bot::Autoplayer bot(engine, settings);
      bot.Follow();
      const double start = engine.time.time;
      code = mf::frontend::RunWindowed(engine, window);
      stats = bot.Stats();
      stats.gameMinutes = (engine.time.time - start) / 60.0;
      stats.seed = seed;
#else
      std::cerr << "mergefort: this build has no window; run the bot with --headless --autoplay\n";
      code = 1;
#endif
    }
    if (code == 0)
      std::cout << (options.json ? stats.SummaryJson() + "\n" : stats.SummaryText()) << std::flush;
#endif
  } else if (options.headless) {
    mf::HeadlessDriver driver(engine, std::cout, screenshot);
    driver.stopRequested = [] { return gStop != 0; };
    if (!options.script.empty()) {
      if (options.script == "-") {
        code = driver.Run(std::cin);
      } else {
        std::ifstream file(options.script);
        if (!file) {
          std::cerr << "mergefort: cannot read the script '" << options.script << "'\n";
          code = 2;
        } else {
          code = driver.Run(file);
        }
      }
    } else {
      int frames = options.frames < 0 ? 600 : options.frames;
      for (int i = 0; i < frames && !gStop && !engine.quitRequested(); ++i) driver.Frames(1);
    }
  } else {
#ifdef MERGEFORT_HAS_FRONTEND
    code = mf::frontend::RunWindowed(engine, window);
#else
    std::cerr << "mergefort: this build has no window; run it with --headless\n";
    code = 1;
#endif
  }
  engine.Shutdown();  // the scene's last steps, then the final save
  if (engine.prefs().pendingCount() != 0) {
    // Progress would be lost without a word: this outranks every other way out.
    std::cerr << "mergefort: the game could not be saved: " << engine.prefs().lastError() << "\n";
    return 3;
  }
  // A run a signal cut short says so, as shells expect: 128 + the signal (130, 143).
  if (gStop && code == 0) code = 128 + gStop;
  return code;
}
