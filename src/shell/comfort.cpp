#include "shell/comfort.hpp"

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"

namespace mf {

bool Comfort::On(Engine& engine, const char* key) {
  return engine.prefs().GetInt(key, 0) == 1;
}

void Comfort::Set(Engine& engine, const char* key, bool on) {
  Prefs& prefs = engine.prefs();
  prefs.SetInt(key, on ? 1 : 0);
  if (!prefs.Save())
    engine.log.Error(std::string("The setting ") + key + " could not be saved: " +
                     prefs.lastError());
}

void TextScale::Apply() {
  const bool large = Comfort::LargeText(engine());
  if (large == !scaled_.empty()) return;
  if (!large) {
    for (auto& [text, size] : scaled_)
      if (text) text->fontSize = size;
    scaled_.clear();
    return;
  }
  for (const auto& object : scene().objects()) {
    if (Text* text = object->GetComponent<Text>()) {
      scaled_.emplace_back(Ref<Text>(text), text->fontSize);
      text->fontSize *= Comfort::kLargeTextScale;
    }
  }
}

}  // namespace mf
