#pragma once
// The page's side of the program: the calls web_library.js implements (the painter, the sound,
// the saved folder). Each is a thin forward to the page's scripts; none calls back into the
// program while it runs.
#include <cstdint>

extern "C" {
void mf_js_draw(const float* data, int count);
void mf_js_define_string(int id, const char* text);
void mf_js_forget_strings();
void mf_js_sound_clip(int clip, const float* samples, int count, int sampleRate);
void mf_js_sound_one_shot(int clip, float volume);
void mf_js_sound_start(int voice, int clip, float volume, int loop);
void mf_js_sound_stop(int voice);
void mf_js_sound_volume(int voice, float volume);
void mf_js_store_sync();
void mf_js_mount_saves(const char* folder);
void mf_js_scene_changed(const char* name);
void mf_js_language_changed(const char* language);
void mf_js_quit();
void mf_js_frame_done(double programMs);
}

namespace mf::web::browser {

inline void Draw(const float* data, int count) {
  mf_js_draw(data, count);
}
inline void DefineString(int id, const char* text) {
  mf_js_define_string(id, text);
}
inline void ForgetStrings() {
  mf_js_forget_strings();
}
/// Writes the saved folder (the store) through to the browser's storage, soon.
inline void SyncStore() {
  mf_js_store_sync();
}

}  // namespace mf::web::browser
