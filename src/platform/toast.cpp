#include "platform/toast.hpp"

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/rect_transform.hpp"
#include "platform/scene.hpp"
#include "platform/text.hpp"

namespace mf {

namespace {
// A toast whose object is about to be removed would take the message with it at the end of
// the frame, so it does not count.
Toast* FindToast(const Scene& scene, bool activeOnly) {
  for (const auto& o : scene.objects()) {
    if (o->removalPending() || (activeOnly && !o->activeInHierarchy())) continue;
    if (auto* t = o->GetComponent<Toast>()) return t;
  }
  return nullptr;
}
}  // namespace

Toast& Toast::Of(Scene& scene) {
  if (Toast* t = FindToast(scene, true)) return *t;
  // A hidden toast is still the scene's one: a second would show two messages at once.
  if (Toast* t = FindToast(scene, false)) return *t;
  GameObject& o = scene.CreateObject("Toast");
  o.transform().localPosition = {kCenterX, kCenterY, 0};
  o.AddComponent<RectTransform>(Vector2{640, 96});
  o.AddComponent<Text>("", 36);
  return o.AddComponent<Toast>();
}

void Toast::Show(Scene& scene, const std::string& text) {
  Of(scene).Show(text);
}
void Toast::Show(Scene& scene, const std::string& text, Color c) {
  Of(scene).Show(text, c);
}

Text& Toast::label() {
  if (!label_) {
    Text* t = gameObject().GetComponent<Text>();
    label_ = t ? t : &gameObject().AddComponent<Text>();
  }
  return *label_;
}

void Toast::Awake() {
  // A builder may have shown a message before the creation callback; keep it.
  if (!showing_) Hide();
}

void Toast::Show(const std::string& text, Color c) {
  message_ = text;
  messageColor_ = c;
  showing_ = true;
  hideAt_ = engine().time.realtimeSinceStartup + kSeconds;
  Text& l = label();
  l.text = text;
  l.color = c;
  l.enabled = true;
}

void Toast::Hide() {
  showing_ = false;
  message_.clear();
  Text& l = label();
  l.text.clear();
  l.enabled = false;
}

bool Toast::showing() const {
  return showing_;
}

void Toast::Update() {
  if (showing_ && engine().time.realtimeSinceStartup >= hideAt_) Hide();
}

}  // namespace mf
