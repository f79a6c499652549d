/*
 * Carries the window's size and fullscreen switch between a WindowState and the store, taking or
 * writing the size only whole.
 */
#include "frontend/window_state.hpp"

#include "platform/prefs.hpp"

namespace mf::frontend {

namespace {
void Put(Prefs& prefs, const char* key, int value) {
  // The fallback value + 1 differs from value, so a read that falls back to it still writes.
  if (!prefs.HasKey(key) || prefs.GetInt(key, value + 1) != value) prefs.SetInt(key, value);
}
}  // namespace

WindowState WindowState::Load(const Prefs& prefs) {
  WindowState s;
  const int w = prefs.GetInt(kWidthKey), h = prefs.GetInt(kHeightKey);
  if (w >= kMinWidth && h >= kMinHeight && w <= kMax && h <= kMax) {
    s.width = w;
    s.height = h;
  }
  s.fullscreen = prefs.GetInt(kFullscreenKey) == 1;
  return s;
}

void WindowState::Save(Prefs& prefs) const {
  if (hasSize()) {
    Put(prefs, kWidthKey, width);
    Put(prefs, kHeightKey, height);
  }
  Put(prefs, kFullscreenKey, fullscreen ? 1 : 0);
}

}  // namespace mf::frontend
