#pragma once
// GameWindow: the desktop window of RunWindowed (frontend.hpp): a resizable portrait window
// showing the 720 × 1280 canvas letterboxed, sharp on high-DPI screens, with its frame loop.
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "frontend/frontend.hpp"
#include "frontend/input_bridge.hpp"
#include "frontend/sdl_handles.hpp"
#include "frontend/window_state.hpp"

namespace mf {
class Engine;
}

namespace mf::frontend {

class SceneRenderer;
class MixerAudio;

class GameWindow {
 public:
  /// Opens the window; error() says why when it could not, in one line for the player.
  GameWindow(Engine& engine, const WindowOptions& options);
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;
  /// Closes the window (Run has put its size in the store before the final save).
  ~GameWindow();

  /// Why no window could be seen now, or "" when one can: on a desktop without DISPLAY and
  /// WAYLAND_DISPLAY, and SDL_VIDEODRIVER not naming a driver, there is nowhere to show one.
  /// Asked before the save is opened, so no hidden game ever holds the save.
  static std::string DisplayProblem();

  const std::string& error() const { return error_; }
  /// Runs frames until the engine is asked to quit; returns the exit code.
  int Run();

 private:
  void HandleWindowEvent(const SDL_WindowEvent& e);
  void ToggleFullscreen();
  /// Puts the window's size and fullscreen switch in the store (WindowState).
  void RememberState();
  void UpdatePixelScale();
  void DrawFrame();
  bool paused() const { return !focused_ || minimised_; }
  void SetPaused(bool wasPaused);

  Engine* engine_;
  WindowOptions options_;
  std::string error_;
  WindowState state_;
  WindowPtr window_;
  RendererPtr renderer_;
  std::unique_ptr<SceneRenderer> scene_;
  InputBridge input_;
  MixerAudio* mixer_ = nullptr;  // owned by the engine while the window runs
  bool videoUp_ = false;
  bool padsUp_ = false;
  bool focused_ = true, minimised_ = false;
};

}  // namespace mf::frontend
