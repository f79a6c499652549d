#pragma once
// WebGame: the game in a browser tab. It owns the engine over the store in the saved folder
// (kSaveFolder, kept in the browser's IndexedDB by the page), runs one engine frame for each
// animation frame the browser gives, draws it into a DrawList for the page's canvas, and passes
// the page's pointer, keys and visibility to the engine.
//
// Saves: every save of the store is written through to IndexedDB (the page syncs the folder
// soon after, one sync at a time), and so is a save made when the tab is hidden. A hidden tab
// runs no frames; it resumes from the moment it shows again, without a jump.
//
// The game's own files are the page's to fetch and write into kShippedFolder before the start,
// as the desktop finds them beside its art: tuning.json (the game's numbers over the defaults;
// none: the defaults) and locale/<language>/LC_MESSAGES/mergefort.mo (the catalogues).
#include <memory>
#include <optional>
#include <string>

#include "platform/engine.hpp"
#include "web/draw_list.hpp"
#include "web/web_renderer.hpp"

namespace mf::web {

class WebGame {
 public:
  /// The folder the page mounts from IndexedDB before the game starts.
  static constexpr const char* kSaveFolder = "/save";
  /// Where the page puts the files the game ships with (the browser build's compile definition
  /// MERGEFORT_INSTALLED_LOCALE names its locale folder too).
  static constexpr const char* kShippedFolder = "/assets";
  /// The store key under which the Menu's language choice is kept (a code: "de", "ja", ...).
  static constexpr const char* kLanguageKey = "Language";

  /// Opens the store in kSaveFolder (once: Start uses it) and gives the language the player
  /// chose in the Menu as it holds it ("" when none, or when the store cannot be opened): read
  /// before the start, so the page fetches that language's catalogue and font first.
  std::string StoredLanguage();

  /// Chooses the texts' language (as --lang: "en", "de", ...), reads the shipped numbers,
  /// opens the store, registers the content and loads `startScene` (empty: the first of the
  /// build list, the Loading scene); "" or why the game cannot start (a tuning file with an
  /// unknown key or a bad value, too).
  std::string Start(std::uint32_t seed, const std::string& startScene, const std::string& language);
  /// The first text of the active object `name` or of its children, as the player reads it;
  /// "" when there is none.
  std::string TextOf(const std::string& name) const;
  /// One frame: `nowMs` is the page's clock (performance.now()). A language chosen in the Menu
  /// is told to the page (mf_js_language_changed), which loads its font.
  void Frame(double nowMs);
  /// The tab was hidden (true) or shown again (false).
  void SetHidden(bool hidden);
  /// The primary pointer in canvas pixels: kind 0 down, 1 move, 2 up.
  void Pointer(int kind, float x, float y);
  /// A key by the engine's name ("Q", "Escape", ...); other names are ignored.
  void Key(const std::string& name);
  /// What a test reads, as the store holds it: "turrets" counts the board's slots that hold a
  /// turret (Slot_0 … Slot_9 at 0 or more); any other name is that store key's integer, or -1.
  int Probe(const std::string& what) const;
  /// Sets the store key `name` to `value`, as a save made elsewhere would have it (a test
  /// starting a battle deep in the waves); it reaches the file with the next save.
  void SetInt(const std::string& name, int value);
  /// The canvas centre of the active object `name` (a canvas rect, or a world object where the
  /// main camera shows it), if there is one.
  bool ControlCenter(const std::string& name, Vector2& out) const;
  /// Writes what is unsaved into the store's file now (a save the player exports next); false
  /// when that save failed.
  bool SaveNow();
  /// The ended game saved and let go of its engine (the Quit button).
  bool ended() const { return ended_; }

 private:
  void End();

  Prefs::OpenResult& Store();

  std::optional<Prefs::OpenResult> store_;  // opened once, handed to the engine at the start
  std::unique_ptr<Engine> engine_;
  DrawList list_;
  WebRenderer renderer_;
  double lastMs_ = -1;
  bool hidden_ = false;
  bool ended_ = false;
  std::string language_;  // the catalogue's language the page was last told of
};

}  // namespace mf::web
