#pragma once
// Builders for the canvas objects every scene uses, so buttons, labels and dialogs look and
// behave alike. Positions are canvas pixels relative to the parent's centre (the canvas root
// stands at (0, 0), so its children's positions are absolute canvas points).
#include <string>
#include <string_view>

#include "platform/button.hpp"
#include "platform/game_object.hpp"
#include "platform/image.hpp"
#include "platform/math.hpp"
#include "platform/rect_transform.hpp"
#include "platform/scene.hpp"
#include "platform/slider.hpp"
#include "platform/text.hpp"
#include "platform/ui_control.hpp"

namespace mf {
class Engine;
}

namespace mf::content {

/// Marks the art that is cut in nine when stretched: the panel keeps its 48-pixel frame, the
/// buttons their round ends at any width. Once, when the content is registered.
void SliceArt(Engine& engine);

/// The scene's canvas root, "Canvas" (made on first use).
GameObject& Canvas(Scene& scene);

/// A bare canvas object with a RectTransform.
GameObject& MakeUiObject(Scene& scene, GameObject* parent, std::string name, Vector2 position,
                         Vector2 size);
/// An image; `spriteName` empty gives a plain rectangle in `color`.
Image& MakeImage(Scene& scene, GameObject* parent, std::string name, Vector2 position, Vector2 size,
                 const std::string& spriteName, Color color = Color::white());
/// A label. A label put straight into a dialog (under the object MakeDialog returns or under
/// its "Panel") is kept inside the panel's frame: its rect is narrowed to the room between the
/// frame's sides, where the front end shrinks a one-line text that is still too long.
Text& MakeText(Scene& scene, GameObject* parent, std::string name, Vector2 position, Vector2 size,
               std::string text, float fontSize, Color color = Color::white());
/// A button with a picture (button_green, button_blue, button_red, button_gold or any sprite)
/// and an optional label drawn on it (a child Text named name + "Label"). The label's rect
/// keeps kButtonLabelInset clear of either end, so that a word too long for the button shrinks
/// before it reaches the art's frame (the front end lets a one-line text run up to 4 px past its
/// rect on each side before it shrinks it).
inline constexpr float kButtonLabelInset = 16;
Button& MakeButton(Scene& scene, GameObject* parent, std::string name, Vector2 position,
                   Vector2 size, const std::string& label,
                   const std::string& spriteName = "button_green", float fontSize = 36);
/// A horizontal slider with a track image and a fill image (the front end draws the knob).
Slider& MakeSlider(Scene& scene, GameObject* parent, std::string name, Vector2 position,
                   Vector2 size, float minValue, float maxValue, float value, bool wholeNumbers);
/// Where a dialog's panel stands: the middle of the canvas, or the middle of the battlefield
/// (the top half), where a tap meant for the board below never lands on the dialog's controls.
inline constexpr Vector2 kCanvasMiddle{360, 640};
inline constexpr Vector2 kOverBattlefield{360, 320};
/// The width of the panel art's frame on screen, canvas pixels: contents stay inside it.
inline constexpr float kPanelFrame = 48;

/// A modal dialog: a full-canvas dimming object named `name` carrying the Dialog, with a
/// framed panel child ("Panel") of `panelSize` centred at `panelAt` (canvas pixels). Starts
/// hidden. Put the dialog's contents under its "Panel" (positions from the panel's centre);
/// contents under the Dialog's own object are placed from the canvas middle.
Dialog& MakeDialog(Scene& scene, std::string name, Vector2 panelSize,
                   Vector2 panelAt = kCanvasMiddle);
/// The "Panel" of a dialog made by MakeDialog.
GameObject& PanelOf(Dialog& dialog);
/// The control named `name` among the children of `parent` (what a dialog's keys press); a
/// missing one is a broken reference of `referrer`, and nullptr.
UiControl* ControlIn(Scene& scene, const GameObject& parent, std::string_view referrer,
                     std::string_view name);

}  // namespace mf::content
