#pragma once
// Data folder: where the game keeps what it writes (prefs.sqlite3, its .lock, saves).
#include <filesystem>
#include <string>

namespace mf {

/// The data folder to use, chosen by the first of these that is set and not empty:
///   1. `flagValue` (the --data-dir command-line flag), taken as given;
///   2. $MERGEFORT_DATA_DIR, taken as given;
///   3. $XDG_DATA_HOME/mergefort, when $XDG_DATA_HOME is an absolute path (the XDG rule says a
///      relative one is to be ignored, so it falls through to the next step);
///   4. $HOME/.local/share/mergefort.
/// A relative flag or $MERGEFORT_DATA_DIR is relative to the working folder. When none of these
/// is set the result is empty; Prefs::Open refuses an empty folder with a message saying how to
/// name one. Nothing is created or checked here: only the environment is read.
std::filesystem::path ResolveDataDir(const std::string& flagValue);

}  // namespace mf
