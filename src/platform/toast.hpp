#pragma once
// Toast: a short message shown for 2 s of real time, in the toast's colour (or one given with
// the message). A new message replaces the one shown. Each scene has at most one; Toast::Show
// finds it, making it on first use at the bottom centre of the screen, so the text is an active
// Text named "Toast" while it shows. A scene that wants it elsewhere (clear of its controls)
// builds its own object "Toast" with a RectTransform, a Text and the Toast.
//
// The toast's object stays active all the time (its update times the message); the Text
// on the same object is enabled, with the message, only while a message shows, and is
// disabled with an empty text otherwise. Whoever lists or draws texts skips disabled ones.
#include <string>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace mf {

class Scene;
class Text;

class Toast : public Component {
 public:
  static constexpr double kSeconds = 2.0;
  /// The default colour: white letters, the panel behind them half transparent.
  Color color{1, 1, 1, 1};
  Color background{0, 0, 0, 0.6f};

  /// Shows `text` in the scene's toast.
  static void Show(Scene& scene, const std::string& text);
  static void Show(Scene& scene, const std::string& text, Color color);
  /// The scene's toast: the first Toast of the scene (an active one first), else a new object
  /// "Toast" at the bottom centre of the canvas carrying a RectTransform, a Text and the Toast.
  static Toast& Of(Scene& scene);
  /// Where a toast made by Of stands: the bottom centre of the 720 × 1280 canvas.
  static constexpr float kCenterX = 360, kCenterY = 1150;

  /// Shows `text` for kSeconds of real time from now; a message already showing is replaced and
  /// the time starts again.
  void Show(const std::string& text) { Show(text, color); }
  void Show(const std::string& text, Color c);
  /// Hides the message at once.
  void Hide();
  /// What shows now ("" when hidden).
  const std::string& message() const { return message_; }
  bool showing() const;
  /// The colour of the message that shows.
  Color messageColor() const { return messageColor_; }

  void Awake() override;
  void Update() override;

 private:
  /// The Text that shows the message: the one on this object, added when it has none.
  Text& label();

  std::string message_;
  Color messageColor_;
  double hideAt_ = 0;  // real time (realtimeSinceStartup) at which the message goes
  bool showing_ = false;
  Ref<Text> label_;
};

}  // namespace mf
