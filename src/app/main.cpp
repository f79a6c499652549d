// mergefort: parses the command line, opens the save, builds the game and checks its wiring,
// then hands over to one way of running it (run_modes.hpp) and saves at the end.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "app/options.hpp"
#include "app/run_modes.hpp"
#include "app/stop_signal.hpp"
#include "content/game_content.hpp"
#include "platform/catalogue_language.hpp"
#include "platform/data_dir.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "platform/toast.hpp"
#include "shell/language_choice.hpp"
#ifdef MERGEFORT_HAS_FRONTEND
#include "frontend/asset_locator.hpp"
#include "frontend/contained_raster.hpp"
#include "frontend/frontend.hpp"
#endif

namespace {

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
  mf::content::Tuning tuning;
  if (std::optional<int> done = mf::LoadTuning(options, tuning)) return *done;

#ifdef MERGEFORT_HAS_FRONTEND
  // Nowhere to show a window: say so before the save is taken.
  if (options.screenshot.empty() && !options.headless) {
    if (std::string why = mf::frontend::DisplayProblem(); !why.empty()) {
      std::cerr << "mergefort: " << why << "\n";
      return 1;
    }
  }
#endif
  if (!mf::BotOptionsAreSound(options)) return 2;
  // Checked before the store opens: a game that cannot run leaves the save untouched.
  if (!WiringIsSound()) return 1;

  // The language first: every text the game makes from here on is in it.
  if (std::string problem; mf::UseLanguage(options.lang, &problem), !problem.empty())
    std::cerr << "mergefort: " << problem << "\n";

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
  // A language the player chose in the menu stands over the environment's (not over --lang).
  mf::UseStoredLanguage(options.lang, *store.prefs);
  mf::Engine engine(std::move(store.prefs), seed);
  mf::content::RegisterGame(engine, tuning);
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
  mf::InstallStopHandlers();
#ifdef MERGEFORT_HAS_FRONTEND
  // Art being rasterised when a stop comes is given up, so the stop is not held by a picture.
  mf::frontend::SetRasterStopCheck(mf::StopRequested);
#endif

  mf::RunContext run{engine, options, seed, dataDir, start};
  int code = 0;
  if (!options.screenshot.empty()) {
    code = mf::RunScreenshotMode(run);
  } else if (options.autoplay) {
    code = mf::RunBotMode(run);
  } else if (options.headless) {
    code = mf::RunScriptMode(run);
  } else {
    code = mf::RunWindowMode(run);
  }
  engine.Shutdown();  // the scene's last steps, then the final save
  if (engine.prefs().pendingCount() != 0) {
    // Progress would be lost without a word: this outranks every other way out.
    std::cerr << "mergefort: the game could not be saved: " << engine.prefs().lastError() << "\n";
    return 3;
  }
  // A run a signal cut short says so, as shells expect: 128 + the signal (130, 143).
  if (mf::StopRequested() && code == 0) code = 128 + mf::StopSignal();
  return code;
}
