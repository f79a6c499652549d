#pragma once
// Autoplayer: a bot that plays Mergefort the way a person does. It looks at the scene (names,
// shown objects, label texts, the badges on the turrets' pictures, where a tap lands) and acts
// only through the pointer, with taps and drags fed to the engine's input, at a person's pace
// (a few frames between gestures). It never reads or changes a game component.
//
// What it does, in order of urgency, whenever its hand is free:
//   - "Loading": waits; "Menu": presses "PlayButton";
//   - closes whatever dialog is on top (the new-turret and level-up dialogs, the reward offer
//     by claiming it, the wave dialog after taking its doubling once, the prize wheel after one
//     spin), and presses "RestartButton" on the end screen; any other dialog by its cancel
//     control;
//   - buys a shield upgrade when the player unit's health is at risk (saving coins for it
//     while it is within reach), or when it is rich and hurt;
//   - taps the drop plane while it flies on screen, opens reward boxes on the board;
//   - keeps its strongest turret in the use slot, merges equal pairs (onto the use slot first),
//     buys a turret whenever it can afford one and a slot is free;
//   - visits the prize wheel now and then;
//   - on a full board without a pair, drops its weakest turret on "Destroy" to make room.
// A persona (BotSettings::Persona) may leave some of these habits out and slow the pace.
// It learns the last turret level from the game's own refusal (the toast), as a person would.
//
// It keeps a tally of the run through SaveWatch (the save, as a player could open it) and its
// own count of end screens and restarts. Decisions use no clock and no generator but its own,
// seeded from the settings: the same seed and store give the same game.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <random>
#include <string>

#include "bot/game_sight.hpp"
#include "bot/keep_watch.hpp"
#include "bot/pointer_hand.hpp"
#include "bot/run_stats.hpp"
#include "bot/save_watch.hpp"
#include "bot/scene_index.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"

namespace mf {
class Engine;
class Scene;
class GameObject;
class Dialog;
}  // namespace mf

namespace mf::bot {

class AutoplayBot;

struct BotSettings {
  std::uint32_t seed = 1;
  /// Frames of rest after each gesture, drawn evenly from this range (a person's pace).
  int minPauseFrames = 4;
  int maxPauseFrames = 9;
  /// Frames between two looks when there was nothing to do.
  int idleFrames = 8;
  /// Game seconds between two visits to the prize wheel (the first after this long too).
  double wheelEverySeconds = 60;
  /// Below this fraction of its full health the player unit is at risk.
  float healthAtRisk = 0.5f;
  /// When set, one line per gesture ("  123.45s Game: buy") for tuning the game with the bot.
  std::ostream* trace = nullptr;

  // Habits a persona may leave out.
  bool buysShields = true;
  /// Also buys a shield when rich and a little hurt, and saves for one while at risk (the
  /// expert's foresight); without it a shield is bought only at risk, when it can be paid.
  bool plansShields = true;
  bool tapsDropPlane = true;
  bool doublesWaveReward = true;
  bool visitsWheel = true;
  /// Visits the wheel only when its button says the spin is free (no clock on it).
  bool wheelOnlyWhenFree = false;

  /// The habits of a named persona, or nullopt for a name it does not know:
  ///  - "expert" (the default): every habit above, a gesture every 4 to 9 frames;
  ///  - "newcomer": a person in their first games: one gesture every 1.5 s; buys, merges,
  ///    keeps its best turret in the use slot, opens reward boxes and closes dialogs, but buys
  ///    no shields, does not chase the drop plane, takes no doubling and never spins the wheel;
  ///  - "taught": the newcomer once the game has taught it the shield and the wheel: it also
  ///    buys a shield upgrade when the keep is below 40 % and it can pay, and spins the wheel
  ///    whenever the spin is free.
  static std::optional<BotSettings> Persona(const std::string& name);
  /// The names Persona knows, for messages.
  static constexpr const char* kPersonaNames = "expert, newcomer, taught";
};

class Autoplayer {
 public:
  explicit Autoplayer(Engine& engine, BotSettings settings = {});
  /// Leaves the scene it is in and stops following new ones.
  ~Autoplayer();
  Autoplayer(const Autoplayer&) = delete;
  Autoplayer& operator=(const Autoplayer&) = delete;

  /// Rides along with the running scene and with every scene loaded from now on.
  void Follow();
  /// Puts the bot's foothold into `scene` (Follow does this for each new scene).
  void AttachTo(Scene& scene);
  /// One frame in `scene`: the tally, then the next step of a gesture, or a look and a
  /// decision when the hand is free and the pause is over.
  void Frame(Scene& scene);

  /// The tally so far; the run fills in its length, seed and speed.
  RunStats Stats() const;
  const SaveWatch& save() const { return save_; }
  const KeepWatch& keep() const { return keep_; }
  int deaths() const { return deaths_; }
  int restarts() const { return restarts_; }
  /// Gestures made so far, and a word on the last one ("buy", "merge 3", …), for progress lines.
  long long actions() const { return actions_; }
  const std::string& lastAction() const { return lastAction_; }

 private:
  // What to verify at the next look, after a gesture whose success the bot cannot be sure of.
  enum class Check { None, Buy, Shield, Merge };

  bool Think(Scene& scene);
  bool ThinkGame(Scene& scene);
  bool HandleDialog(Scene& scene, Dialog& dialog);
  /// Taps the dialog's cancel control (what Escape presses) if a tap reaches it.
  bool CloseAnyway(Scene& scene, const Dialog& dialog);
  bool ThinkBoard(Scene& scene, const GameSight& sight);
  void Verify(Scene& scene, const GameSight& sight);

  /// Taps the control named `name` if a tap there reaches it now (shown, interactable, not
  /// behind a dialog).
  bool TapControl(Scene& scene, const char* name, const char* action);
  /// True when a press at `canvas` goes to the world (no dialog, no control over it).
  bool WorldReachable(Scene& scene, Vector2 canvas) const;
  void TapWorld(Vector2 canvas, std::string action);
  void Drag(Vector2 from, Vector2 to, std::string action);
  /// Drops the weakest turret outside the use slot on "Destroy"; false when there is none.
  bool DiscardWeakest(Scene& scene, const GameSight& sight, bool spareSingles);
  /// The keep's health and the cleared waves, for the diary of danger.
  void WatchKeep();
  /// Whether the board offers a merge or a purchase the coins surely cover.
  bool MoveOffered(const GameSight& sight) const;
  double Minute() const;
  /// The wheel's button shows no clock: a spin is free.
  bool WheelIsFree() const;

  Engine* engine_;
  BotSettings settings_;
  std::mt19937 random_;
  PointerHand hand_;
  SceneIndex index_;
  BoardLayout layout_;
  SaveWatch save_;
  KeepWatch keep_;
  // Clears the diary has been told of, and the largest full keep health the panel showed.
  int keepFrames_ = 0, clearsSeen_ = 0, highestHealth_ = 0;
  Ref<AutoplayBot> foothold_;
  int wait_ = 0;
  long long actions_ = 0;
  std::string lastAction_;
  int deaths_ = 0, restarts_ = 0;

  // Memory of the current scene.
  bool deathSeen_ = false;
  bool restartAsked_ = false;
  bool wheelSpun_ = false;
  double nextWheelAt_ = 0;
  // What the game taught: no merge past this level (a large number until refused).
  int lastLevel_ = 1 << 30;

  // Attempts the game refused; not tried again while the labels read the same.
  std::string refusedBuyCoins_, refusedBuyPrice_;
  std::string refusedShieldCoins_, refusedShieldCost_;

  Check check_ = Check::None;
  int checkOccupied_ = 0, checkMaxHealth_ = 0, checkLevel_ = 0;
  std::string checkSlot_, checkCoins_, checkCost_;
};

}  // namespace mf::bot
