#pragma once
// Engine: the services every component reaches through engine() and the frame loop.
//
// Frame order, one call of Tick(realSeconds):
//   1. clock: deltas (the real delta capped at 1/3 s; both 0 while time.paused) and the time
//      scale;
//   2. input: this frame's snapshot of the pointer and keys (UI first);
//   3. start steps of components not yet started (enabled, on active objects);
//   4. physics: velocity-driven bodies move, then the new overlaps' "enter" events;
//   5. updates of every enabled component on an active object, in creation order;
//   6. routines whose wait is over;
//   7. removals due this frame (delayed releases to the pool first); Refs to removed objects now
//      read as none; then a pending scene switch, then a failed save retried when due
//      (SaveMonitor);
//   8. drawing (front end only, after Tick returns).
// Scene loading: every creation callback first (at the switch), then the start steps before
// the scene's first frame.
#include <cstdint>
#include <memory>

#include "platform/audio.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/random.hpp"
#include "platform/resources.hpp"
#include "platform/save_monitor.hpp"
#include "platform/scene_manager.hpp"
#include "platform/sprite.hpp"
#include "platform/time.hpp"
#include "platform/wiring.hpp"

namespace mf {

class Scene;

class Engine {
 public:
  /// An engine over `prefs` (an in-memory store when null) with the random seed `seed`.
  explicit Engine(std::unique_ptr<Prefs> prefs = nullptr, std::uint32_t seed = 1);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  Time time;
  Input input;
  Random random;
  Log log;
  Resources resources;
  SpriteLibrary sprites;
  /// The content's lookups by name, and the check that none of them misses (wiring.hpp).
  Wiring wiring{*this};

  /// The store. Its saves and the problems found in it are reported to saves() and the log.
  Prefs& prefs() { return *prefs_; }
  /// Where the store's saves stand (failed saves are shown and retried).
  SaveMonitor& saves() { return saves_; }
  AudioDevice& audio() { return *audio_; }
  /// Replaces the audio device (the SDL front end's mixer). The recording device is the default.
  void SetAudioDevice(std::unique_ptr<AudioDevice> device) { audio_ = std::move(device); }
  SceneManager& scenes() { return scenes_; }
  /// The running scene, or nullptr before the first load.
  Scene* activeScene() const { return scenes_.active(); }
  /// Where template prototypes live: a scene that never runs.
  Scene& prototypes() { return *prototypes_; }

  /// Runs one frame of `realSeconds` (see the frame order above).
  void Tick(double realSeconds);
  /// True while Tick runs (scene changes are deferred to its end).
  bool inFrame() const { return inFrame_; }

  /// Asks the application to quit; the loop ends after this frame.
  void Quit() { quitRequested_ = true; }
  /// False where the program cannot end (a browser tab): the game then offers no quit, and its
  /// ways out lead to the menu instead.
  bool canQuit = true;
  /// Counts the player's returns to a game that was out of sight (a hidden tab shown again); a
  /// game that pauses for them compares it with the count it last saw.
  unsigned returns = 0;
  bool quitRequested() const { return quitRequested_; }
  /// Normal end: unloads the scene (its OnDestroy steps run) and saves the store. When that
  /// save fails, prefs().pendingCount() stays above 0 (main exits 3).
  void Shutdown();

  /// Creation serials, shared by every scene so creation order is global.
  unsigned long long NextSerial() { return ++serial_; }

 private:
  std::unique_ptr<Prefs> prefs_;
  SaveMonitor saves_{*this};
  std::unique_ptr<AudioDevice> audio_;
  std::unique_ptr<Scene> prototypes_;
  SceneManager scenes_;
  unsigned long long serial_ = 0;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  bool shutDown_ = false;
};

}  // namespace mf
