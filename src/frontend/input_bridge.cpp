#include "frontend/input_bridge.hpp"

#include <algorithm>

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
    default:
      return KeyCode::None;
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
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || held())
        break;
      mouseHeld_ = true;
      last_ = Clamped({float(e.button.x), float(e.button.y)});
      input_->FeedPointerDown(last_);
      break;
    case SDL_MOUSEMOTION:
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
      finger_.reset();
      last_ = Clamped({e.tfinger.x * Input::kCanvasWidth, e.tfinger.y * Input::kCanvasHeight});
      input_->FeedPointerUp(last_);
      break;
    case SDL_KEYDOWN: {
      if (e.key.repeat) break;
      const SDL_Keycode key = e.key.keysym.sym;
      if (key == SDLK_F11 ||
          ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))) {
        return Action::ToggleFullscreen;
      }
      if (KeyCode code = KeyCodeFromSdl(key); code != KeyCode::None) input_->FeedKey(code);
      break;
    }
    default:
      break;
  }
  return Action::None;
}

void InputBridge::ReleaseHeld() {
  if (!held()) return;
  mouseHeld_ = false;
  finger_.reset();
  input_->FeedPointerUp(last_);
}

}  // namespace mf::frontend
