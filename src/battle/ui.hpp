#pragma once
// UI: the battle HUD — the wave label, the player unit's health bar with its slide, shake and
// flash, the countdown label, the end and win screens and their restart and quit controls.
// The wave director reaches it through Game::ui; it has no static instance.
#include <optional>
#include <utility>

#include "platform/camera_shake.hpp"
#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"
#include "platform/slider.hpp"
#include "platform/text.hpp"

namespace mf {

class Player;

class UI : public Component {
 public:
  Ref<Text> waveText;
  /// The name of the health bar's child whose Image flashes when the unit is hit.
  static constexpr const char* kHealthBarBackName = "Background";

  /// The player unit's health; it has a child kHealthBarBackName with an Image that flashes.
  Ref<Slider> healthBar;
  Ref<GameObject> endGameScreen;
  Ref<GameObject> winScreen;
  Ref<Text> startText;
  /// The keep's health as a number on its bar ("120 / 200"), shown only with the colour-blind
  /// cues (shell/comfort.hpp), so the health reads without telling red from green.
  Ref<Text> healthNumber;

  /// The bar's maximum and value from the player unit.
  void Start() override;
  /// The wave label: "GET READY" at 0 and during the countdown, "BOSS BATTLE" on the director's
  /// boss waves (multiples of its bossEvery), else "WAVE n"; the health bar kept to the unit
  /// (FollowTheUnit) and its number shown or hidden. A label's text is made again only when
  /// what it shows changes.
  void Update() override;
  /// The bar measures the unit's maximum, which a shield upgrade raises, and rises to its
  /// health when that is above the bar; falling is left to HealthDown's slide.
  void FollowTheUnit(const Player& unit);

  /// The label turns red and grows past 1.15, turns white and shrinks back to exactly 1.
  Routine NextWaveAnim();
  /// Starts ShakeSliderCo and DamageFlash.
  void ShakeSlider(float duration, float amount, float intensity);
  /// Shakes the bar around where it stood (amount in world units: 80 canvas pixels each); not
  /// with reduced motion.
  /// Overlapping shakes share one rest: the first notes where the bar stands, and the last to
  /// end puts it back there exactly.
  Routine ShakeSliderCo(float dur, float amount, float intensity);
  /// The bar's "Background" red for 0.05 s, then white; no flash with reduced motion.
  Routine DamageFlash();
  /// Slides the bar down to hpTo (fraction 40 × frame time a frame), or only as far as the
  /// unit's health when that has risen meanwhile; it never raises the bar.
  Routine HealthDown(int hpTo);
  /// Loads the active scene anew.
  void RestartButton();
  void QuitButton();

  /// "BOSS INCOMING" over the battlefield (optional; hidden until a warning).
  Ref<Text> bossWarning;
  /// Shows bossWarning, beating in size and between red and gold, for `seconds` of the battle's
  /// game time; while the battle is held (a dialog over it) the count stands, so the warning is
  /// still up when the player comes back to the field.
  Routine BossWarning(float seconds);

 private:
  // What the wave label last showed: the wave, or -1 for "GET READY" (none before the first).
  std::optional<int> shownWave_;
  std::pair<int, int> shownHealth_{-1, -1};  // what healthNumber last showed
  ShakeRest barRest_;
  unsigned warningSerial_ = 0;
  std::optional<Color> warningColour_;
};

}  // namespace mf
