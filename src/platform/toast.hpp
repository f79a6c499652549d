#pragma once
// Toast: a short message shown for 2 s of real time at the bottom centre of the screen, in
// the toast's colour (or one given with the message). A new message replaces the one shown.
// Each scene has at most one; Toast::Show finds it, making it on first use, so the text is an
// active Text named "Toast" while it shows.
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
  /// The scene's toast (made on first use).
  static Toast& Of(Scene& scene);

  void Show(const std::string& text) { Show(text, color); }
  void Show(const std::string& text, Color c);
  /// What shows now ("" when hidden).
  const std::string& message() const { return message_; }
  bool showing() const;
  /// The colour of the message that shows.
  Color messageColor() const { return messageColor_; }

  void Update() override;

 private:
  std::string message_;
  Color messageColor_;
  double hideAt_ = 0;
  Text* label_ = nullptr;
};

}  // namespace mf
