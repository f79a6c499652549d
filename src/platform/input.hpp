#pragma once
// Input: the primary pointer (left mouse button or first touch) and key presses, as the game
// sees them in one frame.
//
// The front end (or a test) feeds raw events at any time; the input stage of each frame takes
// them in order and makes this frame's snapshot. A gesture belongs to where its press landed:
// a press on an active UI control or an open dialog goes to the UI, and neither it nor its
// release is seen by the world queries below (GetMouseButtonDown and friends); a press that
// began in the world keeps its hold and release in the world, even if a dialog opens meanwhile.
//
// Screen positions are canvas pixels: 720 × 1280, origin at the top left, y pointing down.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"

namespace mf {

class UiSystem;

enum class KeyCode {
  None,
  Q,
  E,
  P,
  Escape,
  Space,
  Return,
  F11,
  Up,
  Down,
  Left,
  Right,
  Alpha1,
  Alpha2,
  Tab,
  BackTab,  ///< Shift+Tab
  Back      ///< a gamepad's B: closes what Escape closes, and never quits
};

/// "Q", "E", "P", "Escape", "Space", "Return", "F11", "Up", "Down", "Left", "Right", "1", "2",
/// "Tab", "Shift+Tab", "Back".
KeyCode KeyCodeFromName(std::string_view name);

/// Who moved the pointer: a person's mouse or finger, or the keys standing in for it (a turret
/// carried with the arrow keys). Only a person's press hides the keyboard focus.
enum class PointerSource { Person, Keys };

class Input {
 public:
  static constexpr float kCanvasWidth = 720;
  static constexpr float kCanvasHeight = 1280;

  // --- what the game reads (world side) ---
  /// The primary pointer went down this frame (button 0 only; other buttons are never down).
  bool GetMouseButtonDown(int button = 0) const { return button == 0 && worldDown_; }
  bool GetMouseButton(int button = 0) const { return button == 0 && worldHeld_; }
  bool GetMouseButtonUp(int button = 0) const { return button == 0 && worldUp_; }
  /// The pointer's position in canvas pixels.
  Vector2 mousePosition() const { return position_; }
  bool GetKeyDown(KeyCode key) const {
    // Asked by several updates every frame, nearly always with no key down.
    for (KeyCode down : keysDown_) {
      if (down == key) return true;
    }
    return false;
  }
  /// The current gesture belongs to the UI (pressed on a control or dialog).
  bool pointerOverUi() const { return gestureOnUi_; }
  /// Who pressed for the current (or last) gesture.
  PointerSource gestureSource() const { return gestureSource_; }

  // --- feeding (front end, driver, tests) ---
  void FeedPointerDown(Vector2 canvas, PointerSource source = PointerSource::Person);
  void FeedPointerMove(Vector2 canvas, PointerSource source = PointerSource::Person);
  void FeedPointerUp(Vector2 canvas, PointerSource source = PointerSource::Person);
  void FeedKey(KeyCode key);

  /// Input stage: builds this frame's snapshot from the events fed since the last frame.
  /// `ui` first settles its dialogs' turns; then its keyboard focus takes the keys it uses
  /// (they are not seen by GetKeyDown: an Escape that closed a dialog does not quit too), and
  /// may feed pointer events of its own, which join this frame's; presses and releases are
  /// offered to the UI first.
  void BeginFrame(UiSystem* ui);
  /// Drops queued events and the held state (scene change).
  void Reset();

 private:
  enum class EventKind { Down, Move, Up };
  struct Event {
    EventKind kind;
    Vector2 position;
    PointerSource source;
  };
  std::vector<Event> events_;
  std::vector<KeyCode> keysQueued_;
  std::vector<KeyCode> keysDown_;
  Vector2 position_;
  bool held_ = false;         // the physical pointer is down
  bool gestureOnUi_ = false;  // the current (or last) gesture began on the UI
  PointerSource gestureSource_ = PointerSource::Person;
  bool worldDown_ = false, worldHeld_ = false, worldUp_ = false;
};

}  // namespace mf
