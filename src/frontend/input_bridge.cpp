/*
 * Turns SDL events into the pointer calls and key presses of one Input object. Handle takes the
 * events one by one and returns only what the window itself must do. Mouse and finger share a
 * single pointer, so a press by one shuts out the other until it ends. D-pad and stick share a
 * single held way: Hold feeds its first key press, and Tick, given the passing time, feeds the
 * repeats.
 */
#include "frontend/input_bridge.hpp"

#include <algorithm>
#include <cmath>

namespace mf::frontend {

KeyCode KeyCodeFromSdl(SDL_Keycode key) {
  switch (key) {
    case SDLK_q:
      return KeyCode::Q;
    case SDLK_e:
      return KeyCode::E;
    case SDLK_p:
      return KeyCode::P;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_F11:
      return KeyCode::F11;
    case SDLK_UP:
      return KeyCode::Up;
    case SDLK_DOWN:
      return KeyCode::Down;
    case SDLK_LEFT:
      return KeyCode::Left;
    case SDLK_RIGHT:
      return KeyCode::Right;
    case SDLK_1:
    case SDLK_KP_1:
      return KeyCode::Alpha1;
    case SDLK_2:
    case SDLK_KP_2:
      return KeyCode::Alpha2;
    case SDLK_TAB:
      return KeyCode::Tab;
    default:
      return KeyCode::None;
  }
}

// Pads yield the same key codes as the keyboard, so what reads the keys needs no pad handling of
// its own. An unmapped button gives None, which Handle does not feed.
KeyCode KeyCodeFromPadButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return KeyCode::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return KeyCode::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return KeyCode::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return KeyCode::Right;
    case SDL_CONTROLLER_BUTTON_A:
      return KeyCode::Return;
    case SDL_CONTROLLER_BUTTON_B:
      return KeyCode::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return KeyCode::P;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return KeyCode::BackTab;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return KeyCode::Tab;
    default:
      return KeyCode::None;
  }
}

KeyCode InputBridge::KeyOf(Way way) {
  switch (way) {
    case Way::Up:
      return KeyCode::Up;
    case Way::Down:
      return KeyCode::Down;
    case Way::Left:
      return KeyCode::Left;
    case Way::Right:
      return KeyCode::Right;
    case Way::None:
      break;
  }
  return KeyCode::None;
}

// The first press is fed at once and the full delay starts over, so a change of way never inherits
// the old way's countdown. Way::None lets go without feeding anything.
void InputBridge::Hold(Way way, bool byStick) {
  way_ = way;
  wayByStick_ = byStick;
  repeatIn_ = kRepeatDelay;
  if (way != Way::None) input_->FeedKey(KeyOf(way));
}

// Picks the way from the longer axis, with a tie going to the vertical one. For example, a push
// right to 0.6 starts Right, easing back to 0.4 keeps it, and 0.3 ends it.
void InputBridge::StickMoved() {
  const float ax = std::fabs(stickX_), ay = std::fabs(stickY_);
  Way way = Way::None;
  if (std::max(ax, ay) >= kStickOn) {
    way = ax > ay ? (stickX_ > 0 ? Way::Right : Way::Left) : (stickY_ > 0 ? Way::Down : Way::Up);
  } else if (wayByStick_ && way_ != Way::None && std::max(ax, ay) >= kStickOff) {
    return;  // between the two marks the stick keeps the way it points
  }
  if (wayByStick_ || way_ == Way::None) {
    // Axis events stream in while the stick is pushed. Calling Hold only on a change keeps them
    // from feeding a key each and restarting the delay.
    if (way != way_) Hold(way, true);
  } else if (way != Way::None) {
    Hold(way, true);  // the stick takes over from a held D-pad
  }
}

void InputBridge::Tick(double realSeconds) {
  if (way_ == Way::None) return;
  repeatIn_ -= realSeconds;
  // The remainder is carried over, so repeats keep their rate at any frame length. A tick of 0.65
  // s right after Hold leaves -0.25, then -0.13, -0.01 and 0.11: three presses.
  while (repeatIn_ <= 0) {
    input_->FeedKey(KeyOf(way_));
    repeatIn_ += kRepeatEvery;
  }
}

Vector2 InputBridge::Clamped(Vector2 p) {
  // Presses on the letterbox bars count as the canvas edge.
  return {std::clamp(p.x, 0.0f, Input::kCanvasWidth), std::clamp(p.y, 0.0f, Input::kCanvasHeight)};
}

InputBridge::Action InputBridge::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      return Action::Quit;
    case SDL_MOUSEBUTTONDOWN:
      // Testing held() here and at finger down keeps presses and releases paired: a second press
      // cannot begin before the first has ended.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || held())
        break;
      mouseHeld_ = true;
      last_ = Clamped({float(e.button.x), float(e.button.y)});
      input_->FeedPointerDown(last_);
      break;
    case SDL_MOUSEMOTION:
      // Moves are fed with no button down too, but not while a finger is the pointer, since the
      // mouse would pull it away.
      if (e.motion.which == SDL_TOUCH_MOUSEID || finger_) break;
      last_ = Clamped({float(e.motion.x), float(e.motion.y)});
      input_->FeedPointerMove(last_);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_)
        break;
      mouseHeld_ = false;
      last_ = Clamped({float(e.button.x), float(e.button.y)});
      input_->FeedPointerUp(last_);
      break;
    case SDL_FINGERDOWN:
      if (held()) break;
      finger_ = e.tfinger.fingerId;
      last_ = Clamped({e.tfinger.x * Input::kCanvasWidth, e.tfinger.y * Input::kCanvasHeight});
      input_->FeedPointerDown(last_);
      break;
    case SDL_FINGERMOTION:
      if (!finger_ || *finger_ != e.tfinger.fingerId) break;
      last_ = Clamped({e.tfinger.x * Input::kCanvasWidth, e.tfinger.y * Input::kCanvasHeight});
      input_->FeedPointerMove(last_);
      break;
    case SDL_FINGERUP:
      if (!finger_ || *finger_ != e.tfinger.fingerId) break;
      // Only the finger that pressed gets here; clearing it lets the next press, by mouse or
      // finger, be taken.
      finger_.reset();
      last_ = Clamped({e.tfinger.x * Input::kCanvasWidth, e.tfinger.y * Input::kCanvasHeight});
      input_->FeedPointerUp(last_);
      break;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = e.key.keysym.sym;
      KeyCode code = KeyCodeFromSdl(key);
      if (code == KeyCode::Tab && (e.key.keysym.mod & KMOD_SHIFT)) code = KeyCode::BackTab;
      const bool moves = code == KeyCode::Up || code == KeyCode::Down || code == KeyCode::Left ||
                         code == KeyCode::Right || code == KeyCode::Tab || code == KeyCode::BackTab;
      // Runs before the fullscreen test, so holding F11 or Alt+Enter toggles once instead of
      // flickering.
      if (e.key.repeat && !moves) break;
      if (key == SDLK_F11 ||
          ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))) {
        return Action::ToggleFullscreen;
      }
      if (code != KeyCode::None) input_->FeedKey(code);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // Sent for every pad present when the subsystem starts, and for each one plugged in later.
      SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
      if (!pad) break;
      // The added event carries a device index, the removed event an instance id. Pads are filed
      // under the instance id so that removal finds them.
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (pads_.count(id)) {
        SDL_GameControllerClose(pad);  // already open: SDL counts opens, so give this one back
        break;
      }
      pads_[id].reset(pad);
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      pads_.erase(e.cdevice.which);
      Hold(Way::None, false);  // a pad pulled out mid-hold does not go on repeating
      stickX_ = stickY_ = 0;
      break;
    case SDL_CONTROLLERBUTTONDOWN: {
      const KeyCode code = KeyCodeFromPadButton(e.cbutton.button);
      if (code == KeyCode::Up || code == KeyCode::Down || code == KeyCode::Left ||
          code == KeyCode::Right) {
        Hold(code == KeyCode::Up     ? Way::Up
             : code == KeyCode::Down ? Way::Down
             : code == KeyCode::Left ? Way::Left
                                     : Way::Right,
             false);
      } else if (code != KeyCode::None) {
        input_->FeedKey(code);
      }
      break;
    }
    case SDL_CONTROLLERBUTTONUP:
      // Only the button of the current way ends it. With Up held and then Right pressed, letting
      // go of Up leaves Right repeating. A way taken over by the stick ignores the D-pad's
      // release.
      if (!wayByStick_ && way_ != Way::None &&
          KeyCodeFromPadButton(e.cbutton.button) == KeyOf(way_))
        way_ = Way::None;
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        // SDL's axis runs from -32768 to 32767, so the lowest value would land just below -1
        // without the clamp.
        stickX_ = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        stickY_ = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
      } else {
        break;
      }
      StickMoved();
      break;
    default:
      break;
  }
  return Action::None;
}

// The pointer flags are cleared before the release is fed, so a real release arriving later is
// ignored rather than fed twice.
void InputBridge::ReleaseHeld() {
  way_ = Way::None;
  if (!held()) return;
  mouseHeld_ = false;
  finger_.reset();
  input_->FeedPointerUp(last_);
}

}  // namespace mf::frontend
