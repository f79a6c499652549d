#pragma once
// FocusNavigator: the keyboard's (and gamepad's) way through a scene: one focused stop, moved
// by the arrow keys and Tab, pressed by Return or Space; Escape closes the top dialog.
//
// Stops are what a tap reaches (platform/tap_target.hpp): active UI controls that take presses
// and are interactable (greyed ones are passed over), and world shapes off the layer
// "IgnoreRaycast". While a dialog is shown only the controls inside it are stops: the focus is
// trapped there, and goes back to the stop it left once the dialog has gone.
//
// Keys (each used key is taken out of the frame's snapshot, so game code never sees it):
//  - Up, Down, Left, Right: to the nearest stop in that direction (its centre must lie that
//    way; distance across the direction counts twice), staying put at the edge;
//  - Tab, Shift+Tab: the next or previous stop in reading order (rows top to bottom, each
//    left to right), wrapping round;
//  - Return, Space: presses the focused stop: a button fires as a tap would, a slider steps
//    (a whole-number slider to its next value, wrapping round: a 0..1 switch flips), a world
//    shape gets a tap at its centre through the pointer;
//  - Escape: while a dialog is shown, presses its cancelControl (nothing when it has none)
//    and is taken; with no dialog it is left to the game.
// The focus is shown from the first of these keys on and hidden by a person's press (the
// pointer and the keys do not fight over one outline); that first key only shows it (on the
// stop nearest the canvas centre, or the first in reading order for Tab), Escape excepted.
// Handlers (FocusKeyHandler) are asked first about every one of these keys while it is shown.
// A screen with no stops and no dialog leaves every key to the game.
//
// Canvas pixels (720 × 1280, y down) throughout.
#include <optional>
#include <vector>

#include "platform/camera.hpp"
#include "platform/input.hpp"
#include "platform/ref.hpp"

namespace mf {

class Scene;
class GameObject;
class UiSystem;
class UiControl;
class FocusKeyHandler;

class FocusNavigator {
 public:
  FocusNavigator(Scene& scene, UiSystem& ui) : scene_(&scene), ui_(&ui) {}

  struct Stop {
    GameObject* object;
    ScreenRect rect;
  };
  /// The stops as of now, in creation order (UI controls first). Valid until the scene changes.
  std::vector<Stop> Stops() const;

  /// The focused stop while the focus is shown, else nullptr.
  GameObject* focused() const;
  /// Where to draw the focus outline (the focused stop's rect), when shown.
  std::optional<ScreenRect> outline() const;
  /// Moves the shown focus to `stop` (a handler putting it back where a gesture began).
  void Focus(GameObject& stop);

  // --- the input stage ---
  /// Takes the keys of this frame it uses out of `keys`, in order (see above).
  void TakeKeys(std::vector<KeyCode>& keys);
  /// Puts a shown focus on a stop again when its own has gone (a dialog opened or closed).
  void Refresh();
  /// A person pressed the pointer: the outline hides until the next key.
  void PersonPressed() { shown_ = false; }

  void Register(FocusKeyHandler& handler);
  void Unregister(FocusKeyHandler& handler);

 private:
  bool Take(KeyCode key);
  /// Puts the focus on a stop again if it lost its own (hidden, greyed, behind a dialog).
  void Settle(const std::vector<Stop>& stops);
  FocusKeyHandler* Holder() const;
  std::optional<ScreenRect> RectOf(const GameObject& object) const;
  void Move(const std::vector<Stop>& stops, KeyCode key);
  void Press(GameObject& stop);
  void PressControl(UiControl& control);
  void Moved();

  Scene* scene_;
  UiSystem* ui_;
  bool shown_ = false;
  Ref<GameObject> focused_;
  Ref<GameObject> outside_;  // the last stop focused outside any dialog
  std::vector<Ref<FocusKeyHandler>> handlers_;
};

}  // namespace mf
