// The browser build's entry point. main() asks the page to mount the saved folder from
// IndexedDB; once it is read back, the page calls mf_web_start and the frames begin. The other
// exported calls are how the page's events reach the game.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>

#include "web/browser.hpp"
#include "web/web_game.hpp"

namespace {

mf::web::WebGame& Game() {
  static mf::web::WebGame game;  // lives as long as the page
  return game;
}

void OneFrame() {
  const double start = emscripten_get_now();
  Game().Frame(start);
  mf_js_frame_done(emscripten_get_now() - start);  // the page keeps frame times for the test
  if (Game().ended()) emscripten_cancel_main_loop();
}

}  // namespace

extern "C" {

/// Starts the game over the mounted folder in `scene` ("" for the first), its texts in
/// `language`; returns 0, or 1 with the reason on the console.
EMSCRIPTEN_KEEPALIVE int mf_web_start(std::uint32_t seed, const char* scene, const char* language) {
  if (std::string why = Game().Start(seed, scene, language); !why.empty()) {
    emscripten_log(EM_LOG_ERROR, "mergefort: %s", why.c_str());
    return 1;
  }
  emscripten_set_main_loop(OneFrame, 0, false);
  return 0;
}

EMSCRIPTEN_KEEPALIVE void mf_web_pointer(int kind, float x, float y) {
  Game().Pointer(kind, x, y);
}

EMSCRIPTEN_KEEPALIVE void mf_web_key(const char* name) {
  Game().Key(name);
}

EMSCRIPTEN_KEEPALIVE void mf_web_hidden(int hidden) {
  Game().SetHidden(hidden != 0);
  if (hidden) {
    emscripten_pause_main_loop();
  } else {
    emscripten_resume_main_loop();
  }
}

/// Saves what the game holds unsaved into the store's file (an export reads it next); 1 when
/// the file is up to date.
EMSCRIPTEN_KEEPALIVE int mf_web_save() {
  return Game().SaveNow() ? 1 : 0;
}

/// Stops the frames for good, without a save: another tab plays the save now.
EMSCRIPTEN_KEEPALIVE void mf_web_stop() {
  emscripten_cancel_main_loop();
}

/// The language chosen in the Menu and kept in the mounted store ("" when none); the pointer
/// holds until the next call.
EMSCRIPTEN_KEEPALIVE const char* mf_web_stored_language() {
  static std::string language;
  language = Game().StoredLanguage();
  return language.c_str();
}

/// A store value or the turret count, for the browser test (WebGame::Probe).
EMSCRIPTEN_KEEPALIVE int mf_web_probe(const char* what) {
  return Game().Probe(what);
}

/// Sets a store key's integer (WebGame::SetInt), for the browser test.
EMSCRIPTEN_KEEPALIVE void mf_web_set_int(const char* name, int value) {
  Game().SetInt(name, value);
}

/// Writes the canvas centre of the object `name` to out[0], out[1]; 0 when there is none.
EMSCRIPTEN_KEEPALIVE int mf_web_control_at(const char* name, float* out) {
  mf::Vector2 at;
  if (!Game().ControlCenter(name, at)) return 0;
  out[0] = at.x;
  out[1] = at.y;
  return 1;
}

/// The text the player reads on the object `name` (WebGame::TextOf), for the browser test; the
/// pointer holds until the next call.
EMSCRIPTEN_KEEPALIVE const char* mf_web_text_of(const char* name) {
  static std::string text;
  text = Game().TextOf(name);
  return text.c_str();
}

}  // extern "C"

int main() {
  // The saved folder is read back from IndexedDB; then the page calls mf_web_start.
  mf_js_mount_saves(mf::web::WebGame::kSaveFolder);
  return 0;
}
