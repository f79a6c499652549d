#include "shell/comfort.hpp"

#include <algorithm>

#include "platform/button.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/rect_transform.hpp"
#include "platform/scene.hpp"

namespace mf {

bool Comfort::On(Engine& engine, const char* key) {
  return engine.prefs().GetInt(key, 0) == 1;
}

void Comfort::Set(Engine& engine, const char* key, bool on) {
  Prefs& prefs = engine.prefs();
  prefs.SetInt(key, on ? 1 : 0);
  if (!prefs.Save())
    engine.log.Error(std::string("The setting ") + key +
                     " could not be saved: " + prefs.lastError());
}

namespace {

// The symbol of a small square control (the pause bars, the close cross, the note of the
// settings) already fills its button, which may stand on a dialog's frame: it keeps its size.
bool OnAnIconButton(const GameObject& object) {
  constexpr float kIconSide = 100;  // canvas pixels
  for (const GameObject* o = &object; o; o = o->transform().parent()) {
    if (!o->GetComponent<Button>()) continue;
    const RectTransform* rect = o->GetComponent<RectTransform>();
    return rect && rect->scaledSize().x < kIconSide && rect->scaledSize().y < kIconSide;
  }
  return false;
}

// A line of text stands about 1.2 times its size tall. A text whose box holds one line (a title,
// a button's label) grows only as far as that box is tall, so its accents stay inside it; one
// that wraps grows in full.
float LargeSize(const GameObject& object, float size) {
  constexpr float kLineHeight = 1.2f;
  const float grown = size * Comfort::kLargeTextScale;
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (!rect) return grown;
  const float tall = rect->scaledSize().y;
  if (tall >= 2 * size * kLineHeight) return grown;
  return std::max(size, std::min(grown, tall / kLineHeight));
}

}  // namespace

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
    Text* text = object->GetComponent<Text>();
    if (!text || OnAnIconButton(*object)) continue;
    scaled_.emplace_back(Ref<Text>(text), text->fontSize);
    text->fontSize = LargeSize(*object, text->fontSize);
  }
}

}  // namespace mf
