// The settings of the "Game" scene: the music and sound-effect sources and managers, the
// settings dialog with its switches (the music, the effects and the four comfort settings of
// shell/comfort.hpp), opened from the board's top strip, and the click every button of the
// scene makes.
#include <string>

#include "board/board_effects.hpp"
#include "content/scene_parts.hpp"
#include "content/ui_kit.hpp"
#include "platform/audio.hpp"
#include "platform/catalogue.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "shell/comfort.hpp"
#include "shell/music_manager.hpp"
#include "shell/sfx_manager.hpp"

namespace mf::content {

namespace {

constexpr float kMusicVolume = 0.45f;
constexpr Vector2 kSettingsButtonAt{684, 668};  // right end of the board's top strip

// A switch with its label on its left; a tap anywhere on the row flips it.
Slider& Switch(Scene& scene, GameObject* parent, const std::string& name, const std::string& label,
               float y, float value = 1) {
  constexpr float kLabelX = -95, kLabelWidth = 390, kSwitchX = 200, kSwitchWidth = 150;
  MakeText(scene, parent, name + "Label", {kLabelX, y}, {kLabelWidth, 56}, label, 34);
  Slider& slider =
      MakeSlider(scene, parent, name, {kSwitchX, y}, {kSwitchWidth, 44}, 0, 1, value, true);
  slider.hitReachLeft = (kSwitchX - kSwitchWidth / 2) - (kLabelX - kLabelWidth / 2);
  return slider;
}

// A comfort setting's switch: shows the stored setting, stores a change at once.
Slider& ComfortSwitch(Scene& scene, GameObject* parent, const std::string& name,
                      const std::string& label, float y, const char* key) {
  Engine* engine = &scene.engine();
  Slider& slider = Switch(scene, parent, name, label, y, Comfort::On(*engine, key) ? 1.0f : 0.0f);
  // The engine outlives every scene it builds.
  slider.AddListener([engine, key](float value) { Comfort::Set(*engine, key, value == 1); });
  return slider;
}

}  // namespace

void BuildSettings(Scene& scene) {
  Engine& engine = scene.engine();

  Dialog& dialog = MakeDialog(scene, "SettingsDialog", {660, 860});
  GameObject* d = &dialog.gameObject();
  MakeText(scene, d, "SettingsTitle", {0, -345}, {560, 64}, Tr("SETTINGS"), 46,
           {1, 0.85f, 0.3f, 1});
  Slider& musicSlider = Switch(scene, d, "MusicSlider", Tr("Music"), -255);
  Slider& sfxSlider = Switch(scene, d, "SFXSlider", Tr("Effects"), -165);
  ComfortSwitch(scene, d, "ReducedMotionSlider", Tr("Less motion"), -75,
                Comfort::kReducedMotionKey);
  ComfortSwitch(scene, d, "TapToMoveSlider", Tr("Tap to move"), 15, Comfort::kTapToMoveKey);
  Slider& largeText =
      ComfortSwitch(scene, d, "LargeTextSlider", Tr("Large text"), 105, Comfort::kLargeTextKey);
  ComfortSwitch(scene, d, "ColourCuesSlider", Tr("Colour-blind cues"), 195,
                Comfort::kColourCuesKey);
  Button& close = MakeButton(scene, d, "SettingsCloseButton", {0, 315}, {240, 90}, Tr("OK"),
                             "button_green", 40);
  dialog.cancelControl = &close;
  Ref<Dialog> shown(dialog);
  close.AddListener([shown] {
    if (shown) shown->Hide();
  });
  Button& open = MakeButton(scene, nullptr, "SettingsButton", kSettingsButtonAt, {56, 56}, "\u266A",
                            "button_blue", 32);
  open.AddListener([shown] {
    if (shown) shown->Show();
  });

  GameObject& musicObject = scene.CreateObject("MusicSource");
  AudioSource& musicSource = musicObject.AddComponent<AudioSource>();
  musicSource.clip = engine.wiring.Require<AudioClip>(musicObject.name, "Music/Loop");
  musicSource.loop = true;
  musicSource.volume = kMusicVolume;
  MusicManager& music = musicObject.AddComponent<MusicManager>();
  music.audioSource = musicSource;
  music.musicToggle = musicSlider;
  Ref<MusicManager> musicRef(music);
  musicSlider.AddListener([musicRef](float) {
    if (musicRef) musicRef->PlayStopMusic();
  });

  GameObject& sfxObject = scene.CreateObject("SFXSource");
  AudioSource& sfxSource = sfxObject.AddComponent<AudioSource>();
  SFXManager& sfx = sfxObject.AddComponent<SFXManager>();
  sfx.audioSource = sfxSource;
  sfx.PurchaseClip = engine.wiring.Require<AudioClip>(sfxObject.name, "Sounds/Purchase");
  for (int i = 0; i < 3; ++i) {
    if (const AudioClip* voice = engine.wiring.Require<AudioClip>(
            sfxObject.name, "Sounds/Monster" + std::to_string(i))) {
      sfx.MonsterVoices.push_back(voice);
    }
  }
  sfx.sfxToggle = sfxSlider;
  Ref<SFXManager> sfxRef(sfx);
  sfxSlider.AddListener([sfxRef](float) {
    if (sfxRef) sfxRef->CheckSFX();
  });

  // Built last, so every text of the scene is there to be sized for the large-text setting.
  TextScale& textScale = scene.CreateObject("TextScale").AddComponent<TextScale>();
  textScale.Apply();
  Ref<TextScale> scaled(textScale);
  largeText.AddListener([scaled](float) {
    if (scaled) scaled->Apply();
  });

  // Built last, so every button of the scene is there: each clicks when pressed, after its own
  // actions (the click obeys the sound-effect switch like every effect).
  if (BoardEffects* effects = scene.FindObjectOfType<BoardEffects>()) {
    Ref<BoardEffects> clicks(effects);
    for (UiControl* control : scene.ui().controls()) {
      if (auto* button = dynamic_cast<Button*>(control)) {
        button->AddListener([clicks] {
          if (clicks) clicks->PlayClick();
        });
      }
    }
  }
}

}  // namespace mf::content
