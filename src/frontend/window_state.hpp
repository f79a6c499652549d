#pragma once
// WindowState: the window's size and fullscreen switch, kept in the game's store with the
// other settings (the sound switches), so a new start opens the window as it was left:
//
//   windowWidth, windowHeight   window points (not pixels), both or neither
//   windowFullscreen            1 for desktop fullscreen, else 0
//
// A missing, odd or hand-edited value gives the defaults (0: let the window choose); a size is
// only taken whole and within kMin..kMax.
#include <string>

namespace mf {
class Prefs;
}

namespace mf::frontend {

struct WindowState {
  static constexpr int kMinWidth = 180, kMinHeight = 320, kMax = 16384;
  static constexpr const char* kWidthKey = "windowWidth";
  static constexpr const char* kHeightKey = "windowHeight";
  static constexpr const char* kFullscreenKey = "windowFullscreen";

  int width = 0, height = 0;  ///< window points; 0 when not known
  bool fullscreen = false;

  bool hasSize() const { return width > 0 && height > 0; }

  /// What the store holds.
  static WindowState Load(const Prefs& prefs);
  /// Puts the state in the store as pending writes (the game's next save writes them); keys
  /// that already hold these values are left alone, so an unchanged window writes nothing.
  void Save(Prefs& prefs) const;
};

}  // namespace mf::frontend
