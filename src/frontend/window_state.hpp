#pragma once
// WindowState: the window's size and fullscreen switch, remembered between runs in a small
// text file of the data folder (window.ini), apart from the game's store.
//
//   width=540
//   height=960
//   fullscreen=0
//
// A missing, unreadable or odd file gives the defaults (0: let the window choose); sizes are
// kept within kMin..kMax.
#include <filesystem>
#include <string>

namespace mf::frontend {

struct WindowState {
  static constexpr int kMinWidth = 180, kMinHeight = 320, kMax = 16384;
  static constexpr const char* kFileName = "window.ini";

  int width = 0, height = 0;  ///< window points; 0 when not known
  bool fullscreen = false;

  bool hasSize() const { return width > 0 && height > 0; }

  /// Reads `folder`/window.ini.
  static WindowState Load(const std::filesystem::path& folder);
  /// Writes `folder`/window.ini (making the folder); "" or why it could not.
  std::string Save(const std::filesystem::path& folder) const;
};

}  // namespace mf::frontend
