// The "Loading" and "Menu" scenes.
#include "content/game_content.hpp"
#include "content/layout.hpp"
#include "content/scene_parts.hpp"
#include "content/ui_kit.hpp"
#include "platform/catalogue.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "shell/game_launcher.hpp"
#include "shell/language_choice.hpp"
#include "shell/loading_manager.hpp"
#include "shell/menu_ui.hpp"

namespace mf::content {

namespace {

constexpr Color kTitleColor{1.0f, 0.86f, 0.35f, 1};

// The backdrop, the emblem and the game's name, shared by both screens.
void BuildTitle(Scene& scene, const std::string& backdrop, float logoY) {
  MakeImage(scene, nullptr, "Background", {360, 640}, {720, 1280}, backdrop);
  MakeImage(scene, nullptr, "Logo", {360, logoY}, {512, 256}, "logo");
  MakeText(scene, nullptr, "TitleText", {360, logoY + 190}, {680, 120}, Tr("MERGEFORT"), 84,
           kTitleColor);
}

// The launcher's loading screen: a modal panel over the menu, so a second press on play cannot
// start a second load while the first one runs.
GameLauncher& BuildGameLauncher(Scene& scene) {
  Dialog& panel = MakeDialog(scene, "LoadingPanel", {560, 260});
  panel.urgent = true;  // the game is loading behind it: it waits for no other dialog
  GameObject& root = panel.gameObject();
  if (auto* backdrop = root.GetComponent<Image>()) {
    backdrop->sprite = scene.engine().sprites.Get("loading_bg");
    backdrop->color = Color::white();
  }
  GameObject* frame = &PanelOf(panel);
  Text& text = MakeText(scene, frame, "LoadingText", {0, -50}, {500, 70},
                        Format(Tr("Loading... {0}%"), 0), 44);
  Slider& bar = MakeSlider(scene, frame, "LoadingBar", {0, 40}, {460, 36}, 0, 1, 0, false);
  // The bar shows progress; the player does not drag it.
  bar.interactable = false;

  GameObject& o = scene.CreateObject("GameLauncher");
  GameLauncher& launcher = o.AddComponent<GameLauncher>();
  launcher.loadingDuration = TuningOf(scene.engine()).timers.menuLoadingSeconds;
  launcher.loadingPanel = &root;
  launcher.loadingBar = &bar;
  launcher.loadingText = &text;
  return launcher;
}

// Hover growth and shake on a menu control, and its press.
void WireMenuButton(Button& button, MenuUI& menu, void (MenuUI::*press)()) {
  Ref<MenuUI> ui(&menu);
  Ref<GameObject> obj(&button.gameObject());
  button.onPointerEnter.push_back([ui, obj] {
    if (ui && obj) ui->HoverEnter(*obj);
  });
  button.onPointerExit.push_back([ui, obj] {
    if (ui && obj) ui->HoverExit(*obj);
  });
  button.AddListener([ui, press] {
    if (ui) ((*ui).*press)();
  });
}

// The language button under the menu's two, and the dialog it opens: every offered language by
// its own name, the one in use in blue; a press stores it and builds the menu again in it.
void BuildLanguageChoice(Scene& scene) {
  const std::vector<LanguageName> offered = OfferedLanguages();
  const std::string inUse =
      Catalogue::Active().language().empty() ? "en" : Catalogue::Active().language();
  Dialog& dialog = MakeDialog(scene, "LanguageDialog", {660, 900});
  GameObject* d = &dialog.gameObject();
  MakeText(scene, d, "LanguageTitle", {0, -365}, {560, 64}, Tr("LANGUAGE"), 46, kTitleColor);
  Engine* engine = &scene.engine();
  for (std::size_t i = 0; i < offered.size(); ++i) {
    const LanguageName& l = offered[i];
    const Vector2 at{i % 2 ? 148.0f : -148.0f, -270.0f + static_cast<float>(i / 2) * 100};
    Button& choice = MakeButton(scene, d, std::string("Language_") + l.code, at, {272, 80}, l.name,
                                l.code == inUse ? "button_blue" : "button_green", 30);
    const std::string code = l.code;
    // The engine outlives every scene it builds.
    choice.AddListener([engine, code] { ChooseLanguage(*engine, code); });
  }
  Button& close = MakeButton(scene, d, "LanguageCloseButton", {0, 350}, {240, 90}, Tr("OK"),
                             "button_green", 40);
  dialog.cancelControl = &close;
  Ref<Dialog> shown(dialog);
  close.AddListener([shown] {
    if (shown) shown->Hide();
  });
  std::string name(LanguageNameOf(inUse));
  Button& open = MakeButton(scene, nullptr, "LanguageButton", {360, 1110}, {340, 90},
                            name.empty() ? inUse : name, "button_blue", 36);
  open.AddListener([shown] {
    if (shown) shown->Show();
  });
}

}  // namespace

void RegisterShellAssets(Engine&) {}

void BuildLoadingScene(Scene& scene) {
  BuildCamera(scene);
  BuildTitle(scene, "loading_bg", 480);
  MakeText(scene, nullptr, "LoadingHint", {360, 1080}, {600, 60}, Tr("Loading..."), 40);
  scene.CreateObject("LoadingManager").AddComponent<LoadingManager>();
}

void BuildMenuScene(Scene& scene) {
  BuildCamera(scene);
  BuildTitle(scene, "menu_bg", 330);
  Button& play = MakeButton(scene, nullptr, "PlayButton", {360, 820}, {340, 120}, Tr("PLAY"),
                            "button_green", 48);
  Button& quit = MakeButton(scene, nullptr, "QuitButton", {360, 970}, {340, 120}, Tr("QUIT"),
                            "button_red", 48);
  // The launcher's own button fields stay empty here: the menu presses go through MenuUI,
  // and wiring both would start the game twice.
  GameLauncher& launcher = BuildGameLauncher(scene);

  MenuUI& menu = scene.CreateObject("MenuUI").AddComponent<MenuUI>();
  menu.playButton = &play.gameObject();
  menu.quitButton = &quit.gameObject();
  menu.cam = scene.engine().wiring.Find(scene, "MenuUI", "Main Camera");
  menu.gameLauncher = &launcher;
  WireMenuButton(play, menu, &MenuUI::Play);
  WireMenuButton(quit, menu, &MenuUI::Quit);
  BuildLanguageChoice(scene);
}

}  // namespace mf::content
