// The sound settings of the "Game" scene: the music and sound-effect sources and managers,
// the small settings dialog with the two switches, opened from the board's top strip, and the
// click every button of the scene makes.
#include <string>

#include "board/board_effects.hpp"
#include "content/scene_parts.hpp"
#include "content/ui_kit.hpp"
#include "platform/audio.hpp"
#include "platform/catalogue.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "shell/music_manager.hpp"
#include "shell/sfx_manager.hpp"

namespace mf::content {

namespace {

constexpr float kMusicVolume = 0.45f;
constexpr Vector2 kSettingsButtonAt{684, 668};  // right end of the board's top strip

Slider& Switch(Scene& scene, GameObject* parent, const std::string& name, const std::string& label,
               float y) {
  MakeText(scene, parent, name + "Label", {-120, y}, {200, 50}, label, 36);
  return MakeSlider(scene, parent, name, {100, y}, {180, 44}, 0, 1, 1, true);
}

}  // namespace

void BuildSettings(Scene& scene) {
  Engine& engine = scene.engine();

  Dialog& dialog = MakeDialog(scene, "SettingsDialog", {520, 470});
  GameObject* d = &dialog.gameObject();
  MakeText(scene, d, "SettingsTitle", {0, -165}, {460, 64}, Tr("SOUND"), 46, {1, 0.85f, 0.3f, 1});
  Slider& musicSlider = Switch(scene, d, "MusicSlider", Tr("Music"), -55);
  Slider& sfxSlider = Switch(scene, d, "SFXSlider", Tr("Effects"), 45);
  Button& close = MakeButton(scene, d, "SettingsCloseButton", {0, 160}, {240, 90}, Tr("OK"),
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
