#include "platform/button.hpp"

#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/ui_system.hpp"

namespace mf {

namespace {
// Runs a copy of the list: an action may add or remove actions of the same button, and a
// copy keeps the list being walked intact whatever it does.
void RunAll(std::vector<Button::Action> actions) {
  for (auto& action : actions) {
    if (action) action();
  }
}
}  // namespace

void Button::Press() {
  RunAll(onClick_);
}

void Button::OnPointerUp(Vector2 canvas, bool inside) {
  // The release fires only if this button is still the one a press there would reach: the
  // button may have been greyed, hidden or covered by a dialog since the press began.
  if (!inside || !interactable) return;
  if (scene().ui().ControlAt(canvas) != this) return;
  Press();
}

void Button::OnPointerEnter() {
  RunAll(onPointerEnter);
}
void Button::OnPointerExit() {
  RunAll(onPointerExit);
}

}  // namespace mf
