#pragma once
// Text: a label on the canvas. Its area is the object's RectTransform; `fontSize` is in canvas
// pixels. The text may carry <size=N>…</size> mark-up, which sets the size of the enclosed run.
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace mf {

enum class TextAlign { Left, Center, Right };

/// One run of text at one size, as the mark-up gives it. Line breaks stay in `text`.
struct TextRun {
  std::string text;
  float size;
};
/// Splits `text` into runs; `baseSize` is used outside <size> tags. Unknown or broken tags
/// are kept as plain text.
std::vector<TextRun> ParseTextMarkup(std::string_view text, float baseSize);
/// The text without its mark-up.
std::string StripTextMarkup(std::string_view text);

class Text : public Component {
 public:
  Text() = default;
  explicit Text(std::string t, float size = 40) : text(std::move(t)), fontSize(size) {}
  std::string text;
  float fontSize = 40;
  Color color = Color::white();
  TextAlign alignment = TextAlign::Center;
  /// Draw a dark outline behind the letters (legible over the battlefield).
  bool outline = true;
};

}  // namespace mf
