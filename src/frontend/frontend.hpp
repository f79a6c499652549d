#pragma once
// The SDL2 front end: a window that draws the active scene, feeds mouse, touch and keys into
// the engine and plays its sounds; and off-screen rendering for screenshots. It draws what the
// scene holds (sprites, trails, canvas images, texts, buttons, sliders, the toast, the prize
// wheel) and knows nothing of the game.
//
// The game's art is looked for in $MERGEFORT_ASSETS_DIR, beside the program
// (../share/mergefort/assets), in the source tree and in the installation's data folder.
#include <filesystem>
#include <functional>
#include <string>

namespace mf {
class Engine;
}

namespace mf::frontend {

struct WindowOptions {
  /// A font file to use instead of the one fontconfig finds.
  std::string fontPath;
  /// Start in desktop fullscreen (F11 or Alt+Enter toggle it at any time). Without it the
  /// window comes back as it was left: its size and fullscreen switch are kept in the store
  /// (windowWidth, windowHeight, windowFullscreen).
  bool fullscreen = false;
  /// Which of SDL's renderers draws: "accelerated", "software", or "auto" (accelerated,
  /// unless its OpenGL driver draws on the CPU itself: see game_window.hpp). The log says
  /// which one it is.
  std::string renderer = "auto";
  /// Frames a second at most (vsync aside); 0 or less for no cap.
  int frameCap = 120;
  /// The scene loaded once the window and the sound are ready, when no scene is active yet;
  /// empty: the first of the build list.
  std::string startScene;
  /// Asked once a frame; true ends the run as closing the window would (a SIGINT or SIGTERM
  /// caught by the program, say). Empty: only the window and the game end it.
  std::function<bool()> stopRequested;
};

/// Opens the window and runs the engine's frames until it quits. Returns the exit code; when
/// no display can be opened, prints a clear message pointing at --headless and returns 1.
///
/// Call it with the content registered and, preferably, no scene loaded yet: the sound device
/// is put in place first, so sounds started when the first scene is made are heard. Without an
/// audio device the game runs silently (one log line). While the window is in the background
/// or minimised the game is paused (no frames, sound held) and it resumes without a jump. On
/// the way out it ends the engine (Engine::Shutdown: the scene is unloaded and the store saved)
/// and puts the recording audio device back.
int RunWindowed(Engine& engine, const WindowOptions& options);

/// Why the window could not be seen now ("" when it can): checked before the save is opened,
/// so a game started where there is no display stops at once (exit 1) and holds nothing.
std::string DisplayProblem();

/// Draws the active scene as it stands off screen (no display needed) and saves it as a PNG of
/// 720 × 1280. Returns "" or an error message.
std::string SaveScreenshot(Engine& engine, const std::filesystem::path& file,
                           const std::string& fontPath = "");

}  // namespace mf::frontend
