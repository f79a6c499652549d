#pragma once
// DrawList: one frame of drawing as a flat list of numbers, handed to the page's painter
// (web_painter.js) in one call, so a frame crosses from the program to the browser once.
//
// Coordinates are canvas pixels (720 × 1280, y down); the painter maps them into the
// letterboxed page. Angles are degrees clockwise; colours are 0..1 rgba. Names and texts are
// sent once as numbered strings (Intern) and referred to by number; the numbering starts over
// when it has grown large, which the painter hears as a reset.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math.hpp"

namespace mf {
struct SpriteSlices;
}

namespace mf::web {

/// What each entry of the list does; web_painter.js reads the same numbers.
enum class DrawOp {
  Clear = 1,       // r g b
  Art = 2,         // name x y w h angle flip(1 horizontal, 2 vertical) r g b a greyed
  SlicedArt = 3,   // name x y w h r g b a greyed left top right bottom fixedMargin boxScale
  RadialArt = 4,   // name x y w h fill r g b a greyed
  Rect = 5,        // x y w h radius r g b a
  Disc = 6,        // cx cy radius r g b a
  Pie = 7,         // cx cy radius fromDeg toDeg r g b a
  RadialRect = 8,  // x y w h fill r g b a
  Polygon = 9,     // n r g b a, then n points x y
  PushClip = 10,   // x y w h (within the current clip)
  PopClip = 11,
  Text = 12,        // text x y w h fontSize textScale wrapWidth align outline r g b a angle fit
  ToastPanel = 13,  // text x y w h fontSize textScale wrapWidth r g b a
};

/// How a text block is placed in its rect (DrawOp::Text's last number).
enum class TextFit {
  Rect = 0,    // aligned in the rect, shrunk when it overflows it (labels)
  Inside = 1,  // centred, shrunk to fit the rect's width and height (wheel labels, badges)
};

class DrawList {
 public:
  void Begin();
  /// Hands the frame to the painter.
  void Submit();

  void Clear(Color c);
  void Art(const std::string& name, float x, float y, float w, float h, float angle, int flip,
           Color tint, bool greyed);
  /// Art cut in nine when stretched away from its proportions: margins in the art's units
  /// (left and right, top and bottom) keep their shape, `fixedMargin` canvas pixels times
  /// `boxScale` on screen, or, when 0, a size that follows the rect's height.
  void SlicedArt(const std::string& name, float x, float y, float w, float h, Color tint,
                 bool greyed, const SpriteSlices& slices, float boxScale);
  void RadialArt(const std::string& name, float x, float y, float w, float h, float fill,
                 Color tint, bool greyed);
  void Rect(float x, float y, float w, float h, float radius, Color c);
  void Disc(Vector2 center, float radius, Color c);
  void Pie(Vector2 center, float radius, float fromDeg, float toDeg, Color c);
  void RadialRect(float x, float y, float w, float h, float fill, Color c);
  void Polygon(const std::vector<Vector2>& points, Color c);
  void PushClip(float x, float y, float w, float h);
  void PopClip();
  struct TextLook {
    float fontSize = 40;  // canvas pixels before textScale
    float textScale = 1;  // how much larger than fontSize it shows
    float wrapWidth = 0;  // in the text's own pixels; 0: one line
    int align = 1;        // TextAlign: 0 left, 1 centre, 2 right
    bool outline = false;
    Color color = Color::white();
    float angle = 0;
    TextFit fit = TextFit::Rect;
  };
  void Text(const std::string& text, float x, float y, float w, float h, const TextLook& look);
  void ToastPanel(const std::string& text, float x, float y, float w, float h, const TextLook& look,
                  Color background);

  std::size_t size() const { return data_.size(); }

 private:
  float Intern(const std::string& s);
  void Push(DrawOp op) { data_.push_back(static_cast<float>(op)); }
  void Push(Color c) { data_.insert(data_.end(), {c.r, c.g, c.b, c.a}); }
  void Push(std::initializer_list<float> values) { data_.insert(data_.end(), values); }

  std::vector<float> data_;
  std::unordered_map<std::string, int> ids_;
};

}  // namespace mf::web
