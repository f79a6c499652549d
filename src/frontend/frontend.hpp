#pragma once
// The SDL2 front end: a window that draws the active scene, feeds mouse, touch and keys into
// the engine and plays its sounds; and off-screen rendering for screenshots. It draws what the
// scene holds (sprites, trails, canvas images, texts, buttons, sliders, the toast, the prize
// wheel) and knows nothing of the game.
#include <filesystem>
#include <string>

namespace mf {
class Engine;
}

namespace mf::frontend {

struct WindowOptions {
  /// A font file to use instead of the one fontconfig finds.
  std::string fontPath;
  bool fullscreen = false;
  /// Frames a second at most (vsync aside).
  int frameCap = 120;
  /// Where the window's size is remembered between runs.
  std::filesystem::path dataDir;
};

/// Opens the window and runs the engine's frames until it quits. Returns the exit code; when
/// no display can be opened, prints a clear message pointing at --headless and returns 1.
int RunWindowed(Engine& engine, const WindowOptions& options);

/// Draws the active scene as it stands off screen (SDL's offscreen video driver, no display
/// needed) and saves it as a PNG of 720 × 1280. Returns "" or an error message.
std::string SaveScreenshot(Engine& engine, const std::filesystem::path& file,
                           const std::string& fontPath = "");

}  // namespace mf::frontend
