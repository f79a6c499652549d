#include "battle/ui.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/game.hpp"
#include "battle/player.hpp"
#include "platform/catalogue.hpp"
#include "platform/engine.hpp"
#include "platform/image.hpp"
#include "platform/scene.hpp"
#include "shell/comfort.hpp"

namespace mf {

namespace {
// The HUD lives on the canvas (pixels), while the shake's amount is given in world units like
// every other distance of the battle: one world unit is 80 canvas pixels.
constexpr float kPixelsPerUnit = 80;
constexpr float kWaveGrowRate = 10;
constexpr float kHealthSlideRate = 40;
constexpr double kFlashSeconds = 0.05;
constexpr float kPi = 3.14159265f;
constexpr float kWarningBeatsPerSecond = 2.5f;
constexpr Color kWarningGold{1.0f, 0.86f, 0.35f, 1};
}  // namespace

void UI::Start() {
  Ref<Game> director = Game::game;
  if (!healthBar || !director || !director->player) return;
  healthBar->maxValue = static_cast<float>(director->player->maxHealth);
  healthBar->SetValue(static_cast<float>(director->player->curHealth));
}

void UI::Update() {
  Ref<Game> director = Game::game;
  if (director && director->player) FollowTheUnit(*director->player);
  if (healthNumber) {
    const bool cues = Comfort::ColourCues(engine()) && director && director->player;
    healthNumber->enabled = cues;
    if (cues) {
      const std::pair<int, int> health{std::max(0, director->player->curHealth),
                                       director->player->maxHealth};
      if (health != shownHealth_) {
        shownHealth_ = health;
        healthNumber->text = std::to_string(health.first) + " / " + std::to_string(health.second);
      }
    }
  }
  if (!waveText) return;
  const int wave = director ? director->waveCount : 0;
  // During the countdown the number is the last cleared wave, not the one coming.
  const bool ready = wave == 0 || (director && director->countingDown());
  const int shown = ready ? -1 : wave;
  if (shownWave_ == shown) return;  // the same text as the last frame's
  shownWave_ = shown;
  if (ready) {
    waveText->text = Tr("GET READY");
  } else if (director && director->waves.bossEvery > 0 && wave % director->waves.bossEvery == 0) {
    waveText->text = Tr("BOSS BATTLE");
  } else {
    waveText->text = Format(Tr("WAVE {0}"), wave);
  }
}

void UI::FollowTheUnit(const Player& unit) {
  if (!healthBar) return;
  healthBar->maxValue = static_cast<float>(unit.maxHealth);
  if (static_cast<float>(unit.curHealth) > healthBar->value()) {
    healthBar->SetValue(static_cast<float>(unit.curHealth));
  }
}

Routine UI::NextWaveAnim() {
  if (!waveText) co_return;
  waveText->color = Color::red();
  while (waveText && waveText->transform().localScale.x < 1.15f) {
    Vector3& scale = waveText->transform().localScale;
    scale = MoveByFraction(scale, {1.2f, 1.2f, 1},
                           StepFraction(kWaveGrowRate, engine().time.deltaTime));
    co_await NextFrame();
  }
  if (!waveText) co_return;
  waveText->color = Color::white();
  while (waveText && waveText->transform().localScale.x > 1.0f) {
    Vector3& scale = waveText->transform().localScale;
    scale = MoveByFraction(scale, {0.9f, 0.9f, 1},
                           StepFraction(kWaveGrowRate, engine().time.deltaTime));
    co_await NextFrame();
  }
  if (waveText) waveText->transform().localScale = Vector3::one();
}

void UI::ShakeSlider(float duration, float amount, float intensity) {
  StartRoutine(ShakeSliderCo(duration, amount, intensity));
  StartRoutine(DamageFlash());
}

Routine UI::ShakeSliderCo(float dur, float amount, float intensity) {
  if (!healthBar || Comfort::ReducedMotion(engine())) co_return;
  barRest_.Begin(healthBar->transform());
  const float reach = amount * kPixelsPerUnit;
  const float closeEnough = 0.02f * kPixelsPerUnit;
  float t = dur;
  Vector3 goal = Vector3::zero();
  for (;;) {
    if (!healthBar) {
      barRest_.End(nullptr);
      co_return;
    }
    Vector3& position = healthBar->transform().localPosition;
    if (t <= 0) {
      barRest_.End(&healthBar->transform());
      co_return;
    }
    if (goal.sqrMagnitude() < 1e-10f) {
      const Vector2 r = engine().random.insideUnitCircle();
      goal = {position.x + r.x * reach, position.y + r.y * reach, 0};
    }
    const float dt = engine().time.deltaTime;
    position = MoveByFraction(position, goal, StepFraction(intensity, dt));
    if (Vector3::Distance(position, goal) < closeEnough) goal = Vector3::zero();
    t -= dt;
    co_await NextFrame();
  }
}

Routine UI::DamageFlash() {
  if (!healthBar || Comfort::ReducedMotion(engine())) co_return;
  GameObject* background = healthBar->transform().Find(kHealthBarBackName);
  Ref<Image> image = background ? background->GetComponent<Image>() : nullptr;
  if (!image) co_return;
  image->color = Color::red();
  co_await Seconds(kFlashSeconds);
  if (image) image->color = Color::white();
}

Routine UI::HealthDown(int hpTo) {
  float goal = static_cast<float>(hpTo);
  for (;;) {
    // Health that came back meanwhile (a shield upgrade) ends the slide where the unit stands.
    Ref<Game> director = Game::game;
    if (director && director->player) {
      goal = std::max(goal, static_cast<float>(director->player->curHealth));
    }
    if (!healthBar || healthBar->value() <= goal) co_return;
    const float value = healthBar->value();
    float next =
        MoveByFraction(value, goal, StepFraction(kHealthSlideRate, engine().time.deltaTime));
    // Short frames give a fraction below one half, and the last step of an ever-shorter slide
    // can round back onto the value itself; landing on the goal then ends what would otherwise
    // never end.
    if (next == value) next = goal;
    healthBar->SetValue(next);
    if (healthBar->value() == value) co_return;  // held by the slider's minimum
    co_await NextFrame();
  }
}

Routine UI::BossWarning(float seconds) {
  if (!bossWarning) co_return;
  const unsigned mine = ++warningSerial_;  // a newer warning takes the label over
  GameObject& label = bossWarning->gameObject();
  label.SetActive(true);
  if (!warningColour_) warningColour_ = bossWarning->color;  // its own, before any beat
  const Color colour = *warningColour_;
  for (float shown = 0; shown < seconds;) {
    if (!bossWarning || warningSerial_ != mine) co_return;
    const float beat = 0.5f + 0.5f * std::cos(shown * kWarningBeatsPerSecond * 2 * kPi);
    const float s = 1 + 0.12f * beat;
    bossWarning->transform().localScale = {s, s, 1};
    bossWarning->color = Color{colour.r, colour.g + (kWarningGold.g - colour.g) * (1 - beat),
                               colour.b + (kWarningGold.b - colour.b) * (1 - beat), colour.a};
    co_await NextFrame();
    if (!Game::BattleHeld()) shown += engine().time.deltaTime;
  }
  if (!bossWarning) co_return;
  bossWarning->color = colour;
  bossWarning->transform().localScale = Vector3::one();
  bossWarning->gameObject().SetActive(false);
}

void UI::RestartButton() {
  auto& scenes = engine().scenes();
  scenes.LoadScene(scenes.activeName());
}

void UI::QuitButton() {
  // Where the program cannot end (a browser tab), the way out is the menu.
  if (!engine().canQuit) {
    if (std::string why = engine().scenes().LoadScene("Menu"); !why.empty())
      engine().log.Error("UI: " + why);
    return;
  }
  engine().Quit();
}

}  // namespace mf
