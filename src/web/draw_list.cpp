/*
 * Builds a frame as one flat array of floats: a drawing call appends its operation number, then
 * its values in the order listed beside DrawOp. Begin empties the array, the drawing calls fill it
 * and Submit hands it to the page. Entries carry no length of their own, so a value added, dropped
 * or moved here misaligns what follows unless web_painter.js changes with it.
 */
#include "web/draw_list.hpp"

#include "platform/sprite.hpp"
#include "web/browser.hpp"

namespace mf::web {

namespace {
// Texts change every frame (timers, coins): past this many the numbering starts over rather
// than growing for the whole game.
constexpr std::size_t kMaxStrings = 4096;
}  // namespace

void DrawList::Begin() {
  data_.clear();
  // The numbering is dropped here, before the frame has entries, because entries refer to strings
  // by number. At 4096 strings it stays; at 4097 it starts over.
  if (ids_.size() > kMaxStrings) {
    ids_.clear();
    browser::ForgetStrings();
  }
}

void DrawList::Submit() {
  browser::Draw(data_.data(), static_cast<int>(data_.size()));
}

float DrawList::Intern(const std::string& s) {
  // The size is read before the insertion, so the first string gets 0 and the next 1. A new string
  // is defined at once, ahead of the Submit whose list uses its number.
  auto [it, added] = ids_.try_emplace(s, static_cast<int>(ids_.size()));
  if (added) browser::DefineString(it->second, s.c_str());
  return static_cast<float>(it->second);
}

void DrawList::Clear(Color c) {
  Push(DrawOp::Clear);
  // Three numbers, without alpha; pushing the Color itself would add a fourth.
  Push({c.r, c.g, c.b});
}

void DrawList::Art(const std::string& name, float x, float y, float w, float h, float angle,
                   int flip, Color tint, bool greyed) {
  Push(DrawOp::Art);
  Push({Intern(name), x, y, w, h, angle, static_cast<float>(flip)});
  Push(tint);
  Push({greyed ? 1.0f : 0.0f});
}

void DrawList::SlicedArt(const std::string& name, float x, float y, float w, float h, Color tint,
                         bool greyed, const SpriteSlices& slices, float boxScale) {
  Push(DrawOp::SlicedArt);
  Push({Intern(name), x, y, w, h});
  Push(tint);
  Push({greyed ? 1.0f : 0.0f, slices.left, slices.top, slices.right, slices.bottom,
        slices.fixedMargin, boxScale});
}

void DrawList::RadialArt(const std::string& name, float x, float y, float w, float h, float fill,
                         Color tint, bool greyed) {
  Push(DrawOp::RadialArt);
  Push({Intern(name), x, y, w, h, fill});
  Push(tint);
  Push({greyed ? 1.0f : 0.0f});
}

void DrawList::Rect(float x, float y, float w, float h, float radius, Color c) {
  Push(DrawOp::Rect);
  Push({x, y, w, h, radius});
  Push(c);
}

void DrawList::Disc(Vector2 center, float radius, Color c) {
  Push(DrawOp::Disc);
  Push({center.x, center.y, radius});
  Push(c);
}

void DrawList::Pie(Vector2 center, float radius, float fromDeg, float toDeg, Color c) {
  Push(DrawOp::Pie);
  Push({center.x, center.y, radius, fromDeg, toDeg});
  Push(c);
}

void DrawList::RadialRect(float x, float y, float w, float h, float fill, Color c) {
  Push(DrawOp::RadialRect);
  Push({x, y, w, h, fill});
  Push(c);
}

void DrawList::Polygon(const std::vector<Vector2>& points, Color c) {
  // Returning before the operation number is pushed leaves no partial entry. A triangle takes 12
  // floats: operation, count, four of colour and six of coordinates.
  if (points.size() < 3) return;
  Push(DrawOp::Polygon);
  Push({static_cast<float>(points.size())});
  Push(c);
  for (Vector2 p : points) Push({p.x, p.y});
}

void DrawList::PushClip(float x, float y, float w, float h) {
  Push(DrawOp::PushClip);
  Push({x, y, w, h});
}

void DrawList::PopClip() {
  Push(DrawOp::PopClip);
}

void DrawList::Text(const std::string& text, float x, float y, float w, float h,
                    const TextLook& look) {
  Push(DrawOp::Text);
  Push({Intern(text), x, y, w, h, look.fontSize, look.textScale, look.wrapWidth,
        static_cast<float>(look.align), look.outline ? 1.0f : 0.0f});
  Push(look.color);
  Push({look.angle, static_cast<float>(look.fit)});
}

void DrawList::ToastPanel(const std::string& text, float x, float y, float w, float h,
                          const TextLook& look, Color background) {
  Push(DrawOp::ToastPanel);
  Push({Intern(text), x, y, w, h, look.fontSize, look.textScale, look.wrapWidth});
  Push(background);
}

}  // namespace mf::web
