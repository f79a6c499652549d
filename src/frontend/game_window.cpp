#include "frontend/game_window.hpp"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "frontend/asset_locator.hpp"
#include "frontend/frame_stats.hpp"
#include "frontend/late_audio.hpp"
#include "frontend/mixer_audio.hpp"
#include "frontend/renderer_choice.hpp"
#include "frontend/scene_renderer.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"

namespace mf::frontend {

namespace {

constexpr int kCanvasW = 720, kCanvasH = 1280;

void SetWindowIcon(SDL_Window* window, const std::filesystem::path& assets) {
  if (assets.empty()) return;
  SDL_RWops* rw = SDL_RWFromFile((assets / "icon.svg").string().c_str(), "rb");
  if (!rw) return;
  if (SDL_Surface* icon = IMG_LoadSizedSVG_RW(rw, 128, 128)) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  SDL_RWclose(rw);
}

// SDL_VIDEODRIVER names a driver: the player or a test chose it, even the offscreen one.
bool DriverAskedFor() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && *driver;
}

bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

std::string NoDisplay(const std::string& why) {
  return "no display to open a window on (" + why + "); use --headless or --screenshot";
}

}  // namespace

std::string GameWindow::DisplayProblem() {
#if defined(__unix__) && !defined(__APPLE__) && !defined(__EMSCRIPTEN__)
  if (!DriverAskedFor() && !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY"))
    return "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); use "
           "--headless or --screenshot";
#endif
  return "";
}

GameWindow::GameWindow(Engine& engine, const WindowOptions& options)
    : engine_(&engine), options_(options), input_(engine.input) {
  // Mouse clicks are not to be seen twice as touches; the canvas scales smoothly.
  SDL_SetHint(SDL_HINT_APP_NAME, "Mergefort");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  if (error_ = DisplayProblem(); !error_.empty()) return;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = NoDisplay(SDL_GetError());
    return;
  }
  videoUp_ = true;
  // SDL falls back on drivers that show nothing when no display answers: a game nobody sees
  // would hold the save, so only a driver asked for by name may be one of those.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!DriverAskedFor() && (driver == "offscreen" || driver == "dummy")) {
    error_ = NoDisplay("none answered; SDL could only open its " + driver + " driver");
    return;
  }
  // Gamepads are welcome but not needed: without the subsystem the game plays on without them.
  padsUp_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;

  state_ = WindowState::Load(engine.prefs());
  // A window 90 % of the screen's usable height, never beyond the canvas's own size, unless
  // the player left it otherwise last time (and it still fits the screen).
  SDL_Rect usable{0, 0, kCanvasW, kCanvasH};
  SDL_GetDisplayUsableBounds(0, &usable);
  int h = std::min(kCanvasH, usable.h * 9 / 10), w = h * kCanvasW / kCanvasH;
  if (state_.hasSize()) {
    w = std::min(state_.width, std::max(usable.w, WindowState::kMinWidth));
    h = std::min(state_.height, std::max(usable.h, WindowState::kMinHeight));
  }
  const bool fullscreen = options.fullscreen || state_.fullscreen;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_.reset(
      SDL_CreateWindow("Mergefort", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags));
  if (!window_) {
    error_ = NoDisplay(SDL_GetError());
    return;
  }
  state_.width = w;
  state_.height = h;
  state_.fullscreen = fullscreen;
  SDL_SetWindowMinimumSize(window_.get(), WindowState::kMinWidth, WindowState::kMinHeight);

  ChosenRenderer chosen = OpenRenderer(window_.get(), options.renderer);
  if (!chosen.renderer) {
    error_ = NoDisplay(chosen.why);
    return;
  }
  renderer_ = std::move(chosen.renderer);
  engine.log.Info(chosen.why);
  SDL_RenderSetLogicalSize(renderer_.get(), kCanvasW, kCanvasH);

  const std::filesystem::path assets = FindAssetsFolder();
  if (assets.empty())
    engine.log.Error("The game's art was not found; set MERGEFORT_ASSETS_DIR to its folder.");
  SetWindowIcon(window_.get(), assets);
  scene_ = std::make_unique<SceneRenderer>(renderer_.get(), assets, options.fontPath, &engine.log);
  UpdatePixelScale();
}

void GameWindow::RememberState() {
  if (!window_) return;
  // A fullscreen window keeps the size it had before, for when it comes back.
  if (!(SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP))
    SDL_GetWindowSize(window_.get(), &state_.width, &state_.height);
  state_.Save(engine_->prefs());
}

GameWindow::~GameWindow() {
  scene_.reset();
  renderer_.reset();
  window_.reset();
  input_.ClosePads();  // before SDL lets go of them itself
  if (padsUp_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void GameWindow::UpdatePixelScale() {
  int ow = kCanvasW, oh = kCanvasH;
  SDL_GetRendererOutputSize(renderer_.get(), &ow, &oh);
  scene_->SetPixelScale(std::min(float(ow) / kCanvasW, float(oh) / kCanvasH));
}

void GameWindow::ToggleFullscreen() {
  const bool full = SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (!full) SDL_GetWindowSize(window_.get(), &state_.width, &state_.height);
  if (SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0)
    state_.fullscreen = !full;
  RememberState();
  UpdatePixelScale();
}

void GameWindow::SetPaused(bool wasPaused) {
  if (wasPaused == paused()) return;
  if (paused()) {
    input_.ReleaseHeld();
    if (mixer_) mixer_->Pause();
  } else if (mixer_) {
    mixer_->Resume();
  }
}

void GameWindow::HandleWindowEvent(const SDL_WindowEvent& e) {
  const bool wasPaused = paused();
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      minimised_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimised_ = false;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      RememberState();  // saved with the game's next save, the one at quit at the latest
      UpdatePixelScale();
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      UpdatePixelScale();
      break;
    default:
      break;
  }
  SetPaused(wasPaused);
  // A paused game still answers the window being uncovered or resized with its last picture.
  if (paused() && !minimised_ &&
      (e.event == SDL_WINDOWEVENT_EXPOSED || e.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
    DrawFrame();
  }
}

void GameWindow::DrawFrame() {
  if (Scene* scene = engine_->activeScene()) scene_->Draw(*scene);
  SDL_RenderPresent(renderer_.get());
}

int GameWindow::Run() {
  // The sound device opens after the first frame is shown; what the first scene starts
  // meanwhile waits for it.
  auto late = std::make_unique<LateAudio>();
  LateAudio* audio = late.get();
  audio->SetClock(engine_->time.realtimeSinceStartup);
  engine_->SetAudioDevice(std::move(late));
  if (!engine_->activeScene()) {
    std::string first = options_.startScene;
    if (first.empty() && !engine_->scenes().buildList().empty())
      first = engine_->scenes().buildList().front().name;
    if (first.empty()) {
      engine_->log.Error("There is no scene to show.");
    } else if (std::string why = engine_->scenes().LoadScene(first); !why.empty()) {
      engine_->log.Error(why);
    }
  }

  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  std::unique_ptr<FrameStats> stats;
  if (FrameStats::Wanted()) stats = std::make_unique<FrameStats>();
  bool shown = false;
  while (!engine_->quitRequested()) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_WINDOWEVENT) {
        HandleWindowEvent(e.window);
        continue;
      }
      switch (input_.Handle(e)) {
        case InputBridge::Action::Quit:
          engine_->Quit();
          break;
        case InputBridge::Action::ToggleFullscreen:
          ToggleFullscreen();
          break;
        case InputBridge::Action::None:
          break;
      }
    }
    if (options_.stopRequested && options_.stopRequested()) engine_->Quit();
    if (engine_->quitRequested()) break;
    if (paused()) {
      // No frames while in the background; the clock starts again from the moment it returns.
      SDL_WaitEventTimeout(nullptr, 100);
      last = SDL_GetPerformanceCounter();
      continue;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const double cpuBefore = stats ? FrameStats::CpuMs() : 0;
    input_.Tick((now - last) / frequency);  // a way held on a gamepad repeats
    engine_->Tick((now - last) / frequency);
    last = now;
    if (engine_->quitRequested()) break;
    DrawFrame();
    if (stats && shown) stats->Add(FrameStats::CpuMs() - cpuBefore);
    if (stats && !shown) stats->FirstFrameShown();
    shown = true;
    if (!mixer_ && audio) {
      audio->Attach(OpenMixerAudio(engine_->log), engine_->time.realtimeSinceStartup);
      mixer_ = audio->mixer();
      audio = nullptr;
      last = SDL_GetPerformanceCounter();  // the time spent opening it is not game time
      continue;
    }
    if (options_.frameCap > 0) {
      const double spent = (SDL_GetPerformanceCounter() - now) / frequency,
                   budget = 1.0 / options_.frameCap;
      if (spent < budget - 0.001) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000));
    }
  }

  if (stats) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_.get(), &info);
    std::fprintf(stderr, "%s\n", stats->Summary(info.name ? info.name : "unknown").c_str());
  }
  RememberState();  // before the final save, which then keeps it
  engine_->Shutdown();
  // The mixer goes with the window: the engine gets the recording device back.
  mixer_ = nullptr;
  engine_->SetAudioDevice(std::make_unique<RecordingAudio>());
  return 0;
}

}  // namespace mf::frontend
