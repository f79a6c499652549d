#pragma once
// InputBridge: SDL's input events as the engine's pointer and keys.
//
// The primary pointer is the left mouse button or the first finger on a touch screen, in canvas
// pixels. With the renderer's logical size set, SDL already gives mouse positions in canvas
// pixels and finger positions normalised to the letterboxed canvas (0..1 across it), so both are
// mapped without knowing the window. SDL's mouse events made up from touches are skipped: the
// finger events speak for them. A second finger while one is down is ignored.
#include <SDL2/SDL.h>

#include <optional>

#include "platform/input.hpp"
#include "platform/math.hpp"

namespace mf::frontend {

/// The engine's key for an SDL key, KeyCode::None for keys the game does not know.
KeyCode KeyCodeFromSdl(SDL_Keycode key);

class InputBridge {
 public:
  explicit InputBridge(Input& input) : input_(&input) {}

  /// What the window should do about an event besides feeding it.
  enum class Action { None, ToggleFullscreen, Quit };
  /// Feeds `event` to the engine's input when it is the pointer or a key the game knows. F11 and
  /// Alt+Enter belong to the window (fullscreen) and are not fed; closing the window asks to quit.
  Action Handle(const SDL_Event& event);
  /// Lets go of a held pointer where it last was (the window lost the focus mid-press, so its
  /// release would never come).
  void ReleaseHeld();
  bool held() const { return mouseHeld_ || finger_.has_value(); }

 private:
  static Vector2 Clamped(Vector2 canvas);
  Input* input_;
  bool mouseHeld_ = false;
  std::optional<SDL_FingerID> finger_;
  Vector2 last_;
};

}  // namespace mf::frontend
