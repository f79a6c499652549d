/*
 * Queues raw events as they arrive, then turns them into one frame's snapshot in BeginFrame.
 * Feeding changes nothing the game reads until then. The held state and the gesture's owner carry
 * over between frames, so a long drag stays with whichever side took its press.
 */
#include "platform/input.hpp"

#include "platform/ui_system.hpp"

namespace mf {

// Matching is exact and case-sensitive: "q" is listed, "escape" is not and gives None, which
// FeedKey then drops.
KeyCode KeyCodeFromName(std::string_view name) {
  struct Entry {
    std::string_view name;
    KeyCode code;
  };
  static constexpr Entry kTable[] = {
      {"Q", KeyCode::Q},           {"q", KeyCode::Q},         {"E", KeyCode::E},
      {"e", KeyCode::E},           {"P", KeyCode::P},         {"p", KeyCode::P},
      {"Escape", KeyCode::Escape}, {"Space", KeyCode::Space}, {"Return", KeyCode::Return},
      {"F11", KeyCode::F11},       {"Up", KeyCode::Up},       {"Down", KeyCode::Down},
      {"Left", KeyCode::Left},     {"Right", KeyCode::Right}, {"1", KeyCode::Alpha1},
      {"2", KeyCode::Alpha2},      {"Tab", KeyCode::Tab},     {"Shift+Tab", KeyCode::BackTab},
      {"Back", KeyCode::Back},
  };
  for (const Entry& e : kTable) {
    if (e.name == name) return e.code;
  }
  return KeyCode::None;
}

void Input::FeedPointerDown(Vector2 canvas, PointerSource source) {
  events_.push_back({EventKind::Down, canvas, source});
}
void Input::FeedPointerMove(Vector2 canvas, PointerSource source) {
  events_.push_back({EventKind::Move, canvas, source});
}
void Input::FeedPointerUp(Vector2 canvas, PointerSource source) {
  events_.push_back({EventKind::Up, canvas, source});
}
void Input::FeedKey(KeyCode key) {
  if (key != KeyCode::None) keysQueued_.push_back(key);
}

void Input::BeginFrame(UiSystem* ui) {
  // Dialogs that code showed or hid through their objects since the last frame take their
  // turns before this frame's presses meet them.
  if (ui) ui->SettleDialogs();
  worldDown_ = worldUp_ = false;
  // The queued keys become this frame's, and last frame's are cleared while both buffers keep
  // their storage.
  keysDown_.swap(keysQueued_);
  keysQueued_.clear();
  // Must precede the loop below: pointer events fed from here append to events_, which could
  // invalidate the loop's iterators.
  if (ui) ui->focus().TakeKeys(keysDown_);
  for (const Event& e : events_) {
    position_ = e.position;
    switch (e.kind) {
      case EventKind::Down:
        if (held_) break;  // a second press without a release is ignored
        held_ = true;
        gestureSource_ = e.source;
        if (ui && e.source == PointerSource::Person) ui->focus().PersonPressed();
        gestureOnUi_ = ui && ui->PointerDown(e.position);
        if (!gestureOnUi_) worldDown_ = true;
        break;
      case EventKind::Move:
        if (ui) ui->PointerMove(e.position, held_ && gestureOnUi_);
        break;
      case EventKind::Up:
        if (!held_) break;
        held_ = false;
        if (gestureOnUi_) {
          if (ui) ui->PointerUp(e.position);
        } else {
          worldUp_ = true;
        }
        break;
    }
  }
  events_.clear();
  // Taken after all events, so a world press and release within one frame sets both worldDown_ and
  // worldUp_ but leaves this false.
  worldHeld_ = held_ && !gestureOnUi_;
}

// With held_ cleared, a release arriving later without a new press is ignored. The last pointer
// position is kept.
void Input::Reset() {
  events_.clear();
  keysQueued_.clear();
  keysDown_.clear();
  held_ = gestureOnUi_ = false;
  worldDown_ = worldHeld_ = worldUp_ = false;
}

}  // namespace mf
