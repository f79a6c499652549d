#include "content/ui_kit.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine.hpp"

namespace mf::content {

namespace {

// A text may overrun its rect by a few pixels before the front end shrinks it; this much more
// room is kept free inside the frame.
constexpr float kTextGap = 8;

// The panel a label put under `parent` lies on, and the label's offset from the panel's centre
// for a position given under `parent`; nullptr when `parent` is not a dialog or its panel.
const RectTransform* PanelFor(const GameObject* parent, Vector2 position, Vector2& fromPanel) {
  if (!parent) return nullptr;
  const GameObject* panel = nullptr;
  if (parent->GetComponent<Dialog>()) {
    panel = parent->transform().Find("Panel");
    if (panel) position = position - panel->transform().localPosition.xy();
  } else if (parent->name == "Panel" && parent->transform().parent() &&
             parent->transform().parent()->GetComponent<Dialog>()) {
    panel = parent;
  }
  fromPanel = position;
  return panel ? panel->GetComponent<RectTransform>() : nullptr;
}

}  // namespace

void SliceArt(Engine& engine) {
  engine.sprites.Slice("panel", {48, 48, 48, 48, 48});
  for (const char* button : {"button_green", "button_blue", "button_red", "button_gold"})
    engine.sprites.Slice(button, {44, 0, 44, 0, 0});
}

GameObject& Canvas(Scene& scene) {
  for (const auto& o : scene.objects()) {
    if (o->name == "Canvas" && !o->transform().parent()) return *o;
  }
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.layer = "UI";
  return canvas;
}

GameObject& MakeUiObject(Scene& scene, GameObject* parent, std::string name, Vector2 position,
                         Vector2 size) {
  GameObject& o = scene.CreateObject(std::move(name), parent ? parent : &Canvas(scene));
  o.layer = "UI";
  o.transform().localPosition = {position.x, position.y, 0};
  o.AddComponent<RectTransform>(size);
  return o;
}

Image& MakeImage(Scene& scene, GameObject* parent, std::string name, Vector2 position, Vector2 size,
                 const std::string& spriteName, Color color) {
  GameObject& o = MakeUiObject(scene, parent, std::move(name), position, size);
  Image& image = o.AddComponent<Image>();
  if (!spriteName.empty()) image.sprite = scene.engine().sprites.Get(spriteName);
  image.color = color;
  return image;
}

Text& MakeText(Scene& scene, GameObject* parent, std::string name, Vector2 position, Vector2 size,
               std::string text, float fontSize, Color color) {
  Vector2 fromPanel;
  if (const RectTransform* panel = PanelFor(parent, position, fromPanel)) {
    const float room = panel->size.x - 2 * (kPanelFrame + kTextGap) - 2 * std::fabs(fromPanel.x);
    size.x = std::min(size.x, std::max(room, 0.0f));
  }
  GameObject& o = MakeUiObject(scene, parent, std::move(name), position, size);
  Text& t = o.AddComponent<Text>(std::move(text), fontSize);
  t.color = color;
  return t;
}

Button& MakeButton(Scene& scene, GameObject* parent, std::string name, Vector2 position,
                   Vector2 size, const std::string& label, const std::string& spriteName,
                   float fontSize) {
  std::string labelName = name + "Label";
  Image& image = MakeImage(scene, parent, std::move(name), position, size, spriteName);
  Button& button = image.gameObject().AddComponent<Button>();
  if (!label.empty()) {
    // Centred a little above the middle: the button art has a lip at the bottom.
    // Less tall than the button: a label is one line, shrunk to fit, never wrapped.
    const Vector2 room{std::max(size.x - 2 * kButtonLabelInset, size.x * 0.5f), size.y * 0.8f};
    MakeText(scene, &image.gameObject(), labelName, {0, -size.y * 0.06f}, room, label, fontSize);
  }
  return button;
}

Slider& MakeSlider(Scene& scene, GameObject* parent, std::string name, Vector2 position,
                   Vector2 size, float minValue, float maxValue, float value, bool wholeNumbers) {
  Image& track =
      MakeImage(scene, parent, std::move(name), position, size, "", Color{0.1f, 0.1f, 0.15f, 0.8f});
  track.cornerRadius = size.y * 0.5f;
  Slider& slider = track.gameObject().AddComponent<Slider>();
  slider.minValue = minValue;
  slider.maxValue = maxValue;
  slider.wholeNumbers = wholeNumbers;
  slider.SetValueWithoutNotify(value);
  return slider;
}

Dialog& MakeDialog(Scene& scene, std::string name, Vector2 panelSize, Vector2 panelAt) {
  Image& dim = MakeImage(scene, nullptr, std::move(name), kCanvasMiddle, {720, 1280}, "",
                         Color{0, 0, 0, 0.55f});
  GameObject& o = dim.gameObject();
  Dialog& dialog = o.AddComponent<Dialog>();
  MakeImage(scene, &o, "Panel", panelAt - kCanvasMiddle, panelSize, "panel");
  o.SetActive(false);
  return dialog;
}

GameObject& PanelOf(Dialog& dialog) {
  GameObject* panel = dialog.gameObject().transform().Find("Panel");
  MF_ASSERT(panel, "a dialog made by MakeDialog has a Panel");
  return *panel;
}

UiControl* ControlIn(Scene& scene, const GameObject& parent, std::string_view referrer,
                     std::string_view name) {
  GameObject* o = scene.engine().wiring.FindChild(parent, referrer, name);
  return o ? o->GetComponent<UiControl>() : nullptr;
}

}  // namespace mf::content
