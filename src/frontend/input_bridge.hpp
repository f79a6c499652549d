#pragma once
// InputBridge: SDL's input events as the engine's pointer and keys.
//
// The primary pointer is the left mouse button or the first finger on a touch screen, in canvas
// pixels. With the renderer's logical size set, SDL already gives mouse positions in canvas
// pixels and finger positions normalised to the letterboxed canvas (0..1 across it), so both are
// mapped without knowing the window. SDL's mouse events made up from touches are skipped: the
// finger events speak for them. A second finger while one is down is ignored.
//
// Keys: a held key's repeats are not new presses, except for the arrows and Tab, which move
// the keyboard focus on while held. Shift+Tab is KeyCode::BackTab.
//
// Gamepads (SDL's game controller API): every pad plugged in, at the start or later, is opened
// when SDL announces it and closed when it goes. Any pad drives the same keys: the D-pad and
// the left stick are the arrows, A is Return, B is Escape, Start is P (pause), the shoulder
// buttons are Shift+Tab and Tab. The stick points a way once past half its travel along one
// axis and lets go under a third (so a resting stick never drifts the focus). A way held with
// the D-pad or the stick repeats after kRepeatDelay seconds, then every kRepeatEvery seconds,
// timed by Tick.
#include <SDL2/SDL.h>

#include <map>
#include <memory>
#include <optional>

#include "platform/input.hpp"
#include "platform/math.hpp"

namespace mf::frontend {

/// The engine's key for an SDL key, KeyCode::None for keys the game does not know.
KeyCode KeyCodeFromSdl(SDL_Keycode key);
/// The engine's key for a game controller button (SDL_GameControllerButton), or KeyCode::None.
KeyCode KeyCodeFromPadButton(int button);

class InputBridge {
 public:
  static constexpr double kRepeatDelay = 0.4;
  static constexpr double kRepeatEvery = 0.12;
  /// Stick travel (0..1) that points a way, and under which it lets go.
  static constexpr float kStickOn = 0.5f;
  static constexpr float kStickOff = 0.33f;

  explicit InputBridge(Input& input) : input_(&input) {}

  /// What the window should do about an event besides feeding it.
  enum class Action { None, ToggleFullscreen, Quit };
  /// Feeds `event` to the engine's input when it is the pointer, a key the game knows or a
  /// gamepad's. F11 and Alt+Enter belong to the window (fullscreen) and are not fed; closing the
  /// window asks to quit.
  Action Handle(const SDL_Event& event);
  /// Real seconds passed: repeats a way held on a gamepad.
  void Tick(double realSeconds);
  /// Lets go of a held pointer where it last was (the window lost the focus mid-press, so its
  /// release would never come), and of a way held on a gamepad.
  void ReleaseHeld();
  bool held() const { return mouseHeld_ || finger_.has_value(); }
  /// Gamepads open now.
  std::size_t padCount() const { return pads_.size(); }
  /// Closes every open gamepad (before the game controller subsystem quits).
  void ClosePads() { pads_.clear(); }

 private:
  struct PadCloser {
    void operator()(SDL_GameController* pad) const { SDL_GameControllerClose(pad); }
  };
  enum class Way { None, Up, Down, Left, Right };
  static KeyCode KeyOf(Way way);
  static Vector2 Clamped(Vector2 canvas);
  void Hold(Way way, bool byStick);
  void StickMoved();

  Input* input_;
  bool mouseHeld_ = false;
  std::optional<SDL_FingerID> finger_;
  Vector2 last_;
  std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, PadCloser>> pads_;
  float stickX_ = 0, stickY_ = 0;  // the left stick, −1..1
  Way way_ = Way::None;            // the way held (D-pad or stick), repeating
  bool wayByStick_ = false;
  double repeatIn_ = 0;
};

}  // namespace mf::frontend
