#pragma once
// MenuUI: the main menu. Play and quit go through the game launcher when one is linked; a
// pointer coming onto a menu control grows it and gives the camera a short shake.
// The scene binds the controls' press, enter and leave actions to these operations.
#include "platform/camera_shake.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"
#include "shell/game_launcher.hpp"

namespace mf {

class MenuUI : public Component {
 public:
  Ref<GameObject> playButton;      ///< the play control; nothing reads it
  Ref<GameObject> quitButton;      ///< the quit control: hidden where the program cannot end
  Ref<GameObject> cam;             ///< the camera object the shake moves
  Ref<GameLauncher> gameLauncher;  ///< optional: play and quit go through it when set

  /// Hides the quit control where the program cannot end (Engine::canQuit, a browser tab).
  void Start() override;
  /// Scale (1.1, 1.1, 1) on `obj` and a shake of 0.15 s, amount 0.05, intensity 30.
  void HoverEnter(GameObject& obj);
  /// Scale (1, 1, 1) on `obj`.
  void HoverExit(GameObject& obj);
  /// The launcher's StartGame, or "Game" at once without a launcher.
  void Play();
  /// Quits the application (through the launcher when set).
  void Quit();
  /// Starts ShakeCam with these values.
  void Shake(float duration, float amount, float intensity);

  /// For `dur` seconds of game time the camera chases random points within `amount` of the
  /// world origin (z −10), closing the fraction intensity × frame time of the gap each frame;
  /// shakes overlap, and when the last one ends the camera is back exactly where it stood
  /// before the first began.
  Routine ShakeCam(float dur, float amount, float intensity);

 private:
  ShakeRest camRest_;
};

}  // namespace mf
