#include "web/web_game.hpp"

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "content/game_content.hpp"
#include "content/tuning_reader.hpp"
#include "platform/camera.hpp"
#include "platform/catalogue.hpp"
#include "platform/catalogue_language.hpp"
#include "platform/game_object.hpp"
#include "platform/rect_transform.hpp"
#include "platform/scene.hpp"
#include "platform/text.hpp"
#include "platform/toast.hpp"
#include "web/browser.hpp"
#include "web/web_audio.hpp"

namespace mf::web {

namespace {

std::string ActiveLanguage() {
  const std::string& language = Catalogue::Active().language();
  return language.empty() ? "en" : language;
}

}  // namespace

Prefs::OpenResult& WebGame::Store() {
  if (!store_) store_ = Prefs::Open(kSaveFolder);
  return *store_;
}

std::string WebGame::StoredLanguage() {
  const Prefs::OpenResult& store = Store();
  if (!store.prefs || !store.prefs->HasKey(kLanguageKey)) return "";
  return store.prefs->GetString(kLanguageKey);
}

std::string WebGame::Start(std::uint32_t seed, const std::string& startScene,
                           const std::string& language) {
  // The language first: every text the game makes from here on is in it.
  std::string languageProblem;
  UseLanguage(language, &languageProblem);
  language_ = ActiveLanguage();
  // The defaults, then the shipped file over them, as the desktop reads its own.
  content::Tuning tuning;
  const std::filesystem::path shipped = std::filesystem::path(kShippedFolder) / "tuning.json";
  if (std::error_code ec; std::filesystem::exists(shipped, ec)) {
    if (std::string error = content::ApplyTuningFile(shipped, tuning); !error.empty()) return error;
  }

  Prefs::OpenResult store = std::move(Store());
  if (!store.prefs) return store.error;
  engine_ = std::make_unique<Engine>(std::move(store.prefs), seed);
  Engine& engine = *engine_;
  engine.canQuit = false;  // a tab's program cannot end: the game's ways out lead to the menu
  // Every save that reaches the store's file is written through to the browser's storage.
  auto heard = std::move(engine.prefs().onSave);
  engine.prefs().onSave = [heard = std::move(heard)](bool saved) {
    if (heard) heard(saved);
    if (saved) browser::SyncStore();
  };
  engine.SetAudioDevice(std::make_unique<WebAudio>());
  if (!languageProblem.empty()) engine.log.Info(languageProblem);
  content::RegisterGame(engine, tuning);
  // The art is the page's to load: names of pictures go unchecked here, the rest is checked.
  for (const std::string& problem : content::CheckWiring({})) {
    engine.log.Error("broken reference: " + problem);
  }
  if (!store.warning.empty()) engine.log.Error(store.warning);
  engine.scenes().onSceneLoaded = [notice = store.notice](Scene& scene) mutable {
    mf_js_scene_changed(scene.name().c_str());
    if (!notice.empty()) Toast::Show(scene, notice);
    notice.clear();
  };
  const std::string first =
      startScene.empty() ? engine.scenes().buildList().front().name : startScene;
  if (!engine.scenes().Contains(first)) return "there is no scene named '" + first + "'";
  if (std::string why = engine.scenes().LoadScene(first); !why.empty()) return why;
  return "";
}

void WebGame::Frame(double nowMs) {
  if (!engine_ || ended_ || hidden_) return;
  const double seconds = lastMs_ < 0 ? 1.0 / 60 : (nowMs - lastMs_) / 1000.0;
  lastMs_ = nowMs;
  engine_->Tick(seconds);
  if (std::string now = ActiveLanguage(); now != language_) {
    language_ = now;
    mf_js_language_changed(language_.c_str());
  }
  if (engine_->quitRequested()) {
    End();
    return;
  }
  if (Scene* scene = engine_->activeScene()) {
    list_.Begin();
    renderer_.Draw(*scene, list_);
    list_.Submit();
  }
}

void WebGame::SetHidden(bool hidden) {
  if (!engine_ || ended_ || hidden == hidden_) return;
  hidden_ = hidden;
  lastMs_ = -1;                     // the clock starts again from the moment the tab shows
  if (!hidden) ++engine_->returns;  // and a battle comes back paused
  if (hidden && engine_->prefs().pendingCount() > 0) {
    engine_->prefs().Save();  // a tab may be closed without another word once hidden
    browser::SyncStore();
  }
}

bool WebGame::SaveNow() {
  if (!engine_) return false;
  return engine_->prefs().pendingCount() == 0 || engine_->prefs().Save();
}

void WebGame::Pointer(int kind, float x, float y) {
  if (!engine_ || ended_) return;
  const Vector2 at{x, y};
  if (kind == 0) engine_->input.FeedPointerDown(at);
  if (kind == 1) engine_->input.FeedPointerMove(at);
  if (kind == 2) engine_->input.FeedPointerUp(at);
}

void WebGame::Key(const std::string& name) {
  if (!engine_ || ended_) return;
  if (KeyCode code = KeyCodeFromName(name); code != KeyCode::None) engine_->input.FeedKey(code);
}

int WebGame::Probe(const std::string& what) const {
  if (!engine_) return -1;
  if (what == "turrets") {
    int held = 0;
    for (int i = 0; i < 10; ++i)
      held += engine_->prefs().GetInt("Slot_" + std::to_string(i), -1) >= 0;
    return held;
  }
  return engine_->prefs().GetInt(what, -1);
}

void WebGame::SetInt(const std::string& name, int value) {
  if (engine_) engine_->prefs().SetInt(name, value);
}

bool WebGame::ControlCenter(const std::string& name, Vector2& out) const {
  Scene* scene = engine_ ? engine_->activeScene() : nullptr;
  GameObject* object = scene ? scene->Find(name) : nullptr;
  if (!object) return false;
  const RectTransform* rect = object->GetComponent<RectTransform>();
  if (rect && !rect->worldSpace) {
    out = rect->center();
    return true;
  }
  // A world object (a board slot): where the camera shows it, at rest in its steady area.
  const Camera* camera = scene->mainCamera();
  if (!camera) return false;
  out = camera->steadyView().WorldToScreen(object->transform().position()).xy();
  if (!camera->steadyArea.Contains(out))
    out = camera->view().WorldToScreen(object->transform().position()).xy();
  return true;
}

std::string WebGame::TextOf(const std::string& name) const {
  Scene* scene = engine_ ? engine_->activeScene() : nullptr;
  GameObject* object = scene ? scene->Find(name) : nullptr;
  if (!object) return "";
  std::vector<Text*> texts;
  object->GetComponentsInChildren(texts);
  return texts.empty() ? "" : texts.front()->text;
}

void WebGame::End() {
  ended_ = true;
  engine_->Shutdown();  // the scene's last steps, then the final save
  browser::SyncStore();
  mf_js_quit();
}

}  // namespace mf::web
