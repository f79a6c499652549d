/*
 * Turns a scene into one frame of draw commands, filling a DrawList from back to front so that
 * later entries cover earlier ones. Draw runs the order: the world through the camera, then the
 * canvas roots, then the dialogs and toasts set aside while the roots were walked, then the focus
 * ring. On the canvas a Style flows from parent to child, BoxOf combines it with an object's rect
 * into a pixel Box, and the image, text, slider and wheel steps draw into that Box. The list
 * pointer lives in list_ only while Draw runs, so the other drawing methods must be reached
 * through it. The world items, queues and polygon points are members refilled as needed, and their
 * contents mean nothing between frames.
 */
#include "web/web_renderer.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/button.hpp"
#include "platform/camera.hpp"
#include "platform/catalogue.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/focus_navigator.hpp"
#include "platform/game_object.hpp"
#include "platform/image.hpp"
#include "platform/prize_wheel.hpp"
#include "platform/rect_transform.hpp"
#include "platform/scene.hpp"
#include "platform/slider.hpp"
#include "platform/sprite.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/text.hpp"
#include "platform/toast.hpp"
#include "platform/ui_control.hpp"
#include "platform/ui_system.hpp"

namespace mf::web {

namespace {

// Alpha is left alone, so a dimmed picture gets darker without letting more of the background
// through.
Color Dimmed(Color c, float dim) {
  return {c.r * dim, c.g * dim, c.b * dim, c.a};
}

// The weighted brightness is squeezed into 0.15 to 0.95, so black turns dark grey and white turns
// light grey. Pure red gives 0.3 * 0.8 + 0.15 = 0.39 in all three channels.
Color Greyed(Color c) {
  const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  return {l * 0.8f + 0.15f, l * 0.8f + 0.15f, l * 0.8f + 0.15f, c.a};
}

// A disabled component is passed over and the search goes on, so an enabled one of the same type
// further along is still found. The result belongs to the object.
template <class T>
T* EnabledComponent(const GameObject& o) {
  for (const auto& c : o.components()) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled) return t;
  }
  return nullptr;
}

// DrawWheelFace indexes this with % 8 and picks entry 3 by number, so a change in length has to be
// made there too.
constexpr Color kWheelColors[] = {
    {0.90f, 0.26f, 0.24f, 1}, {0.99f, 0.76f, 0.20f, 1}, {0.22f, 0.55f, 0.92f, 1},
    {0.30f, 0.75f, 0.35f, 1}, {0.62f, 0.36f, 0.86f, 1}, {0.98f, 0.55f, 0.18f, 1},
    {0.18f, 0.72f, 0.74f, 1}, {0.93f, 0.42f, 0.66f, 1},
};

// Unit vector on a screen whose y grows downward: 0 degrees points up (0, -1) and 90 points right
// (1, 0).
Vector2 Clockwise(float deg) {
  return {std::sin(deg * kDegToRad), -std::cos(deg * kDegToRad)};
}

}  // namespace

// Collecting comes before drawing for dialogs and toasts: the walk over the roots fills both
// queues, and they are played back after it so they land above the whole canvas.
void WebRenderer::Draw(Scene& scene, DrawList& list) {
  list_ = &list;
  list.Clear(kBackground);
  const Camera* camera = scene.mainCamera();
  // Phrased as a negated "greater than zero" so that NaN fails as well. Without a usable camera
  // the world is left out, but the canvas is still drawn.
  if (camera && !(camera->orthographicSize > 0 && camera->aspect > 0)) camera = nullptr;
  if (camera) DrawWorld(scene, *camera);

  // The queues hold plain pointers from the previous frame, whose objects may be gone by now.
  dialogs_.clear();
  toasts_.clear();
  // Children are reached through their parents, so starting from a child here would draw it twice.
  for (const auto& o : scene.objects()) {
    if (!o->transform().parent()) DrawCanvasTree(*o, Style{}, true, nullptr);
  }
  // The lowest serial is drawn first and ends up at the bottom; equal serials keep the order in
  // which the walk met them.
  std::stable_sort(dialogs_.begin(), dialogs_.end(),
                   [](GameObject* a, GameObject* b) { return a->serial() < b->serial(); });
  // With topLevel false the dialog is drawn instead of queued again, which would also grow
  // dialogs_ under this loop. A dialog nested in another is drawn in place, as part of the outer
  // one.
  for (GameObject* d : dialogs_) DrawCanvasTree(*d, Style{}, false, nullptr);
  for (GameObject* t : toasts_) DrawCanvasTree(*t, Style{}, false, nullptr);
  DrawFocus(scene);
  trails_.Sweep();
  list_ = nullptr;
}

// --- the keyboard focus ---

void WebRenderer::DrawFocus(const Scene& scene) {
  const std::optional<ScreenRect> focus = scene.ui().focus().outline();
  if (!focus) return;
  for (const FocusBand& band : FocusRings(*focus))
    list_->Rect(band.rect.x, band.rect.y, band.rect.w, band.rect.h, 0, band.color);
}

// --- the world ---

void WebRenderer::DrawWorld(Scene& scene, const Camera& camera) {
  // Collected once for the frame, since a split camera draws the same items twice.
  CollectWorldDrawables(scene, world_);
  const double now = scene.engine().time.time;
  if (!camera.split()) {
    DrawWorldItems(camera.view(), now, Skip::None, {});
    return;
  }
  // The moved view goes first and may spill into the steady area. The clip and the background
  // rectangle then wipe that area before the resting view is drawn there, so this order cannot be
  // swapped.
  const ScreenRect& area = camera.steadyArea;
  DrawWorldItems(camera.view(), now, Skip::Inside, area);
  list_->PushClip(area.x, area.y, area.w, area.h);
  list_->Rect(area.x, area.y, area.w, area.h, 0, kBackground);
  DrawWorldItems(camera.steadyView(), now, Skip::Outside, area);
  list_->PopClip();
}

// Keeps the order of world_, which is the stacking order. Only sprites use skip; trails and rects
// are drawn in both passes, and the clip and the cleared area sort out what remains visible.
void WebRenderer::DrawWorldItems(const CameraView& view, double now, Skip skip,
                                 const ScreenRect& area) {
  for (const WorldDrawable& item : world_) {
    switch (item.kind) {
      case WorldDrawable::Kind::Sprite:
        DrawSprite(*item.sprite, view, skip, area);
        break;
      case WorldDrawable::Kind::Trail:
        DrawTrail(*item.trail, view, now);
        break;
      case WorldDrawable::Kind::WorldRect:
        // Passing the view is what lets a world-space rect through the early return in
        // DrawCanvasTree.
        DrawCanvasTree(*item.rect, Style{}, false, &view);
        break;
    }
  }
}

void WebRenderer::DrawSprite(const SpriteRenderer& sr, const CameraView& view, Skip skip,
                             const ScreenRect& area) {
  if (sr.color.a <= 0.002f) return;
  const Transform& t = sr.transform();
  const Vector3 lossy = t.lossyScale();
  // Sizes use the absolute scale; a negative scale is expressed as a mirror flag further down.
  const float w = sr.sprite->worldSize.x * std::fabs(lossy.x) * view.pixelsPerUnitX();
  const float h = sr.sprite->worldSize.y * std::fabs(lossy.y) * view.pixelsPerUnitY();
  if (w < 0.5f || h < 0.5f) return;
  const Vector2 c = view.WorldToScreen(t.position()).xy();
  // The longer side, not half of it, is the margin around the centre. Half the diagonal is at most
  // 0.71 of the longer side, so a sprite turned to any angle stays within reach.
  const float reach = std::max(w, h);
  if (c.x + reach < 0 || c.y + reach < 0 || c.x - reach > view.screenSize.x ||
      c.y - reach > view.screenSize.y) {
    return;
  }
  // A sprite that crosses the area's edge is neither inside nor outside, so both passes draw it
  // and each shows its own part. For an area from x 100 to 300, a sprite at x 290 with reach 20
  // spans 270 to 310 and is kept twice.
  if (skip != Skip::None) {
    const bool inside = c.x - reach >= area.x && c.y - reach >= area.y &&
                        c.x + reach <= area.x + area.w && c.y + reach <= area.y + area.h;
    const bool outside = c.x + reach <= area.x || c.y + reach <= area.y ||
                         c.x - reach >= area.x + area.w || c.y - reach >= area.y + area.h;
    if ((skip == Skip::Inside && inside) || (skip == Skip::Outside && outside)) return;
  }
  int flip = 0;
  // A flip and a negative x scale cancel each other, hence the comparison. Bit 1 mirrors left to
  // right, bit 2 top to bottom.
  if (sr.flipX != (lossy.x < 0)) flip |= 1;
  if (lossy.y < 0) flip |= 2;
  list_->Art(sr.sprite->name, c.x - w / 2, c.y - h / 2, w, h, -t.rotation(), flip, sr.color, false);

  if (!sr.badge.empty()) {
    // Upright at the picture's lower-right corner, whichever way the sprite is turned.
    const float r = std::max(9.0f, 0.15f * std::min(w, h));
    // For a 100 by 100 sprite the radius is 15 and the centre sits 36 right and 36 down, so the
    // badge reaches 51, just past the picture's edge at 50.
    const Vector2 at{c.x + 0.36f * w, c.y + 0.36f * h};
    const float a = sr.color.a;
    list_->Disc(at, r, {1.0f, 0.82f, 0.25f, a});
    list_->Disc(at, r * 0.8f, {0.12f, 0.16f, 0.34f, a});
    // The text box is the square around the inner disc, 1.6 r on each side, and the look asks for
    // the text to be fitted inside it.
    DrawList::TextLook look;
    look.fontSize = r * 1.25f;
    look.color = {1, 1, 1, a};
    look.fit = TextFit::Inside;
    list_->Text(sr.badge, at.x - r * 0.8f, at.y - r * 0.8f, r * 1.6f, r * 1.6f, look);
  }
}

void WebRenderer::DrawTrail(TrailRenderer& trail, const CameraView& view, double now) {
  // Tracking comes before the early return, so a trail that is still too short to draw is handed
  // to trails_ as well. The test on trail.time also guards the division by it below.
  const std::vector<frontend::TrailHistory::Point>& points = trails_.Track(trail, now);
  if (points.size() < 2 || trail.time <= 0) return;
  const float ppu = view.pixelsPerUnitY();
  const std::size_t n = points.size();
  std::vector<Vector2> screen(n);
  for (std::size_t i = 0; i < n; ++i) screen[i] = view.WorldToScreen(points[i].position).xy();
  // Finds the two border points at point i, set off at right angles to the line between its
  // neighbours; the first and last point stand in for the neighbour they lack. With widths 0.4 to
  // 0, a time of 2 s and 50 pixels a unit, a point 1 s old has f 0.5, so its borders lie 5 pixels
  // out and its fade is 0.5.
  auto edge = [&](std::size_t i, Vector2 out[2], float& fade) {
    const std::size_t a = i == 0 ? 0 : i - 1, b = i + 1 < n ? i + 1 : n - 1;
    const Vector2 d = (screen[b] - screen[a]).normalized();
    const float f = std::clamp(static_cast<float>((now - points[i].time) / trail.time), 0.0f, 1.0f);
    const float half = (trail.startWidth + (trail.endWidth - trail.startWidth) * f) * ppu * 0.5f;
    out[0] = {screen[i].x - d.y * half, screen[i].y + d.x * half};
    out[1] = {screen[i].x + d.y * half, screen[i].y - d.x * half};
    fade = 1 - f;
  };
  Vector2 prev[2], cur[2];
  float prevFade = 1, curFade = 1;
  edge(0, prev, prevFade);
  for (std::size_t i = 1; i < n; ++i) {
    edge(i, cur, curFade);
    // One colour a piece (the canvas has no per-corner colours): the fade of its middle.
    Color c = trail.color;
    c.a *= (prevFade + curFade) * 0.5f;
    // The corners run around the piece; listing cur[0] before cur[1] would cross the sides into a
    // bow tie.
    poly_ = {prev[0], prev[1], cur[1], cur[0]};
    list_->Polygon(poly_, c);
    // The next piece starts on the same two border points, so no gap opens between them.
    prev[0] = cur[0], prev[1] = cur[1], prevFade = curFade;
  }
}

// --- the canvas ---

bool WebRenderer::BoxOf(GameObject& object, const Style& style, const CameraView* worldView,
                        Box& out) const {
  // An object without a rect yields false and leaves out untouched; its children can still be
  // drawn.
  const RectTransform* rt = object.GetComponent<RectTransform>();
  if (!rt) return false;
  const Transform& t = object.transform();
  const Vector3 lossy = t.lossyScale();
  Vector2 center;
  float sx = std::fabs(lossy.x), sy = std::fabs(lossy.y), textScale = sy;
  if (rt->worldSpace && worldView) {
    center = worldView->WorldToScreen(t.position()).xy();
    sy *= worldView->pixelsPerUnitY();
    sx *= worldView->pixelsPerUnitX();
  } else {
    center = rt->center();
  }
  // The style is a scale and an offset in screen pixels, so it is applied after the centre has
  // been brought to the screen.
  center = style.Apply(center);
  sx *= style.scale, sy *= style.scale, textScale *= style.scale;
  const float w = rt->size.x * sx, h = rt->size.y * sy;
  out.x = center.x - w / 2, out.y = center.y - h / 2, out.w = w, out.h = h;
  out.scale = std::min(sx, sy);
  out.textScale = textScale;
  // The wrap width is measured before text scaling: a box 300 wide at text scale 1.5 wraps at 200.
  // Zero scale gives 0 instead of a division by zero.
  out.wrapWidth = textScale > 0 ? w / textScale : 0;
  out.angle = -t.rotation();
  return true;
}

void WebRenderer::DrawCanvasTree(GameObject& object, Style style, bool topLevel,
                                 const CameraView* worldView) {
  // An inactive object ends the walk here, so nothing below it is visited.
  if (!object.activeInHierarchy()) return;
  const RectTransform* rt = object.GetComponent<RectTransform>();
  if (rt && rt->worldSpace && !worldView) return;  // drawn with the world
  // Returning here puts off the whole subtree, not just the object. The playback starts from a
  // fresh Style, so nothing is inherited from the parents.
  if (topLevel) {
    if (EnabledComponent<Dialog>(object)) {
      dialogs_.push_back(&object);
      return;
    }
    if (EnabledComponent<Toast>(object)) {
      toasts_.push_back(&object);
      return;
    }
  }
  // Starts as the parent's style; DrawCanvasObject changes it when the object is a pressed or
  // unusable button, and the children then inherit the change.
  Style childStyle = style;
  DrawCanvasObject(object, childStyle, style, worldView);
  for (GameObject* child : object.transform().children())
    DrawCanvasTree(*child, childStyle, topLevel, worldView);
  // Drawn after the children so that the knob lies over the fill image, which is one of them.
  if (const Slider* slider = EnabledComponent<Slider>(object)) {
    Box box;
    if (BoxOf(object, childStyle, worldView, box)) {
      DrawSliderParts(*slider, box, childStyle, static_cast<bool>(slider->fillImage));
    }
  }
}

void WebRenderer::DrawCanvasObject(GameObject& object, Style& childStyle, const Style& style,
                                   const CameraView* worldView) {
  Box box;
  if (!BoxOf(object, style, worldView, box)) return;
  const Button* button = EnabledComponent<Button>(object);
  const bool pressed = button && button->interactable && button->pressed();
  const bool greyed = button && !button->interactable;
  if (pressed) {
    constexpr float k = 0.95f;
    const Vector2 c{box.x + box.w / 2, box.y + box.h / 2};
    childStyle.scale = style.scale * k;
    // Shrinks about the button's centre on top of the style already in force. With a plain style
    // and a centre at x 200 the offset is 10: x 200 stays at 190 + 10 = 200, while x 100 moves to
    // 105.
    childStyle.offset = style.offset * k + c * (1 - k);
    childStyle.dim = style.dim * 0.78f;
    // Measured again because the first box was only needed to find the centre; the button's own
    // picture has to shrink along with its children.
    BoxOf(object, childStyle, worldView, box);
  } else if (greyed) {
    childStyle.dim = style.dim * 0.85f;
  }

  // The fill image of a slider shows up to the slider's value.
  float clipFill = 1;
  // Only a direct child of the slider whose object carries the fill image is cut; other children
  // keep 1 and are drawn whole.
  if (GameObject* parent = object.transform().parent()) {
    const Slider* slider = EnabledComponent<Slider>(*parent);
    if (slider && slider->fillImage && &slider->fillImage->gameObject() == &object)
      clipFill = slider->normalizedValue();
  }

  // The panel enters the list before the components below, so they are drawn over it.
  const Toast* toast = EnabledComponent<Toast>(object);
  if (toast && toast->showing()) {
    if (const Text* text = EnabledComponent<Text>(object); text && !text->text.empty()) {
      list_->ToastPanel(text->text, box.x, box.y, box.w, box.h, LookOf(*text, box, 1),
                        toast->background);
    }
  }
  // Components are drawn in the object's own order. The grey flag reaches only this object's
  // images; its children receive just the dimming in childStyle.
  for (const auto& c : object.components()) {
    if (!c->enabled) continue;
    if (const auto* image = dynamic_cast<const Image*>(c.get())) {
      DrawImage(*image, box, childStyle, greyed, clipFill);
    } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
      DrawText(*text, box, childStyle);
    } else if (const auto* wheel = dynamic_cast<const PrizeWheel*>(c.get())) {
      DrawWheel(*wheel, box);
    }
  }
}

void WebRenderer::DrawImage(const Image& image, const Box& box, const Style& style, bool greyed,
                            float clipFill) {
  Color color = Dimmed(image.color, style.dim);
  if (color.a <= 0.002f || box.w <= 0 || box.h <= 0) return;
  // The smaller fill wins and the two are not multiplied: a slider at 0.7 and an image at 0.5 show
  // 0.5.
  float across = clipFill;
  if (image.fillMethod == FillMethod::Horizontal) across = std::min(across, image.fillAmount());
  if (across <= 0) return;
  // Clipping keeps the art at full size, where a narrower box would squeeze it. The same condition
  // guards PopClip at the end, so a return added in between would leave the clip in force for
  // whatever follows.
  if (across < 1) list_->PushClip(box.x, box.y, box.w * across, box.h + 1);
  const bool radial = image.fillMethod == FillMethod::Radial360;
  if (image.sprite) {
    const std::string& name = image.sprite->name;
    const SpriteSlices& slices = image.sprite->slices;
    if (radial) {
      list_->RadialArt(name, box.x, box.y, box.w, box.h, image.fillAmount(), color, greyed);
    } else if (slices.any() && std::fabs(box.angle) < 0.01f) {
      // The painter cuts it in nine when it is stretched away from its proportions.
      list_->SlicedArt(name, box.x, box.y, box.w, box.h, color, greyed, slices, box.scale);
    } else {
      list_->Art(name, box.x, box.y, box.w, box.h, box.angle, 0, color, greyed);
    }
  } else {
    // Art carries the grey flag into the list, but a plain fill has no such parameter, so its
    // colour is changed here.
    if (greyed) color = Greyed(color);
    if (radial) {
      list_->RadialRect(box.x, box.y, box.w, box.h, image.fillAmount(), color);
    } else {
      list_->Rect(box.x, box.y, box.w, box.h, image.cornerRadius * box.scale, color);
    }
  }
  if (across < 1) list_->PopClip();
}

DrawList::TextLook WebRenderer::LookOf(const Text& text, const Box& box, float dim) const {
  DrawList::TextLook look;
  look.fontSize = text.fontSize;
  look.textScale = box.textScale;
  // Long texts wrap in rects tall enough for two lines; a one-line rect keeps its text on one
  // line and shrinks it to fit instead.
  const float lineHeight = text.fontSize * 1.17f * box.textScale;
  // With font size 40 at scale 1 a line is 46.8 high, so a box of 94 wraps and one of 90 passes 0,
  // meaning no wrapping.
  look.wrapWidth = box.h >= 2 * lineHeight ? box.wrapWidth : 0;
  look.align = static_cast<int>(text.alignment);
  look.outline = text.outline;
  look.color = Dimmed(text.color, dim);
  look.angle = box.angle;
  return look;
}

void WebRenderer::DrawText(const Text& text, const Box& box, const Style& style) {
  if (text.text.empty() || text.color.a <= 0.002f || box.textScale <= 0) return;
  list_->Text(text.text, box.x, box.y, box.w, box.h, LookOf(text, box, style.dim));
}

void WebRenderer::DrawSliderParts(const Slider& slider, const Box& r, const Style& style,
                                  bool hasFillChild) {
  if (r.w <= 0 || r.h <= 0) return;
  const float v = slider.normalizedValue();
  if (!hasFillChild && v > 0) {
    // For a bar 300 by 40 at value 0.5 the inset is 5.6 and the fill is 144.4 by 28.8. On low bars
    // the inset stays at 2 or more, and the size test below drops a fill with nothing left.
    const float inset = std::max(2.0f, r.h * 0.14f);
    const float w = (r.w - 2 * inset) * v, h = r.h - 2 * inset;
    if (w > 0 && h > 0) {
      list_->Rect(r.x + inset, r.y + inset, w, h, h / 2,
                  Dimmed({0.36f, 0.80f, 0.32f, 1}, style.dim));
    }
  }
  if (slider.interactable) {
    const float kr = r.h * 0.72f;
    const float x = std::clamp(r.x + r.w * v, r.x + kr * 0.5f, r.x + r.w - kr * 0.5f);
    const Vector2 c{x, r.y + r.h / 2};
    list_->Disc({c.x, c.y + 3}, kr, {0, 0, 0, 0.35f});
    list_->Disc(c, kr, Dimmed({0.97f, 0.97f, 0.99f, 1}, style.dim));
    list_->Disc(c, kr * 0.55f, Dimmed({0.78f, 0.80f, 0.86f, 1}, style.dim));
  }
}

// The face is drawn turned every frame: the canvas fills a few pies quicker than it would copy
// a cached picture through a rotation.
void WebRenderer::DrawWheelFace(const PrizeWheel& wheel, Vector2 c, float radius, float turnDeg) {
  const int n = static_cast<int>(wheel.pieces.size());
  list_->Disc(c, radius * 1.06f, {0.32f, 0.18f, 0.09f, 1});
  list_->Disc(c, radius * 1.03f, {1.0f, 0.80f, 0.26f, 1});
  // Leaving here also keeps the sector size below from being divided by zero.
  if (n == 0) {
    list_->Disc(c, radius, {0.3f, 0.3f, 0.36f, 1});
    return;
  }
  const float sector = 360.0f / n;
  for (int i = 0; i < n; ++i) {
    Color col = kWheelColors[i % 8];
    // With nine pieces the last would get colour 0 again, right beside piece 0, so it takes colour
    // 3 instead.
    if (n % 8 == 1 && i == n - 1) col = kWheelColors[3];  // never two equal neighbours
    list_->Pie(c, radius, turnDeg + i * sector, turnDeg + (i + 1) * sector, col);
  }
  const float halfWidth = std::max(1.0f, radius * 0.012f);
  // A separate loop after the pies, since a later pie would cover half of a line drawn earlier.
  for (int i = 0; i < n; ++i) {
    const Vector2 d = Clockwise(turnDeg + i * sector), nrm{-d.y * halfWidth, d.x * halfWidth};
    const Vector2 tip = c + d * radius;
    poly_ = {c + nrm, tip + nrm, tip - nrm, c - nrm};
    list_->Polygon(poly_, {1, 1, 1, 0.75f});
  }
  for (int i = 0; i < n; ++i) {
    const WheelPiece& piece = wheel.pieces[i];
    const float mid = turnDeg + (i + 0.5f) * sector;
    const Vector2 d = Clockwise(mid);
    // Width of the sector at half the radius, where the icon sits. The cap at 180 degrees matters
    // for a single piece, whose sine would otherwise drop to zero. With eight pieces and radius
    // 200 the chord is about 76 and the icon 54.
    const float chord = 2 * radius * 0.5f * std::sin(std::min(sector, 180.0f) * 0.5f * kDegToRad);
    if (piece.icon) {
      const float s = std::min(radius * 0.27f, chord * 0.8f);
      const Vector2 at = c + d * (radius * 0.5f);
      list_->Art(piece.icon->name, at.x - s / 2, at.y - s / 2, s, s, mid, 0, Color::white(), false);
    }
    if (!piece.label.empty()) {
      // Across the sector near the rim, on up to two lines, shrunk when it still does not fit.
      const float across =
          std::min(2 * radius * 0.78f * std::sin(std::min(sector, 180.0f) * 0.5f * kDegToRad),
                   radius * 0.9f) *
          0.82f;
      const float height = radius * 0.26f;
      const Vector2 at = c + d * (radius * 0.80f);
      DrawList::TextLook look;
      // With eight pieces and radius 200, across is about 98, so the font size is 23 from the
      // radius; narrow sectors take the limit from across instead.
      look.fontSize = std::min(radius * 0.115f, across * 0.3f);
      look.wrapWidth = across;
      look.outline = true;
      look.angle = mid;
      look.fit = TextFit::Inside;
      // The pieces' labels are the content's English; the player reads them translated.
      list_->Text(Tr(piece.label), at.x - across / 2, at.y - height / 2, across, height, look);
    }
  }
}

void WebRenderer::DrawWheelHighlight(const PrizeWheel& wheel, Vector2 c, float radius) {
  const int n = static_cast<int>(wheel.pieces.size());
  const int won = wheel.highlightedPiece;
  // A negative or too large index means no piece is highlighted.
  if (n == 0 || won < 0 || won >= n) return;
  const float sector = 360.0f / n;
  const float from = wheel.angle() + won * sector, to = from + sector;
  // One pie from the won piece's end round to its start darkens all the others at once. A lone
  // piece has no others.
  if (n > 1) list_->Pie(c, radius, to, from + 360, {0, 0, 0, 0.5f});
  const Color rim{1.0f, 0.95f, 0.55f, 1};
  const float inner = radius * 0.955f, outer = radius * 1.045f;
  // At most 4 degrees a step keeps the arc looking round: a 45 degree sector gets 12 steps of
  // 3.75. The points go out along the outer arc and back along the inner one, closing into a band.
  const int steps = std::max(2, static_cast<int>(std::ceil(sector / 4)));
  poly_.clear();
  for (int k = 0; k <= steps; ++k)
    poly_.push_back(c + Clockwise(from + sector * k / steps) * outer);
  for (int k = steps; k >= 0; --k)
    poly_.push_back(c + Clockwise(from + sector * k / steps) * inner);
  list_->Polygon(poly_, rim);
  const float half = std::max(1.5f, radius * 0.02f);
  for (float deg : {from, to}) {
    const Vector2 d = Clockwise(deg), nrm{-d.y * half, d.x * half};
    const Vector2 tip = c + d * outer, base = c + d * (radius * 0.2f);
    poly_ = {base + nrm, tip + nrm, tip - nrm, base - nrm};
    list_->Polygon(poly_, rim);
  }
}

void WebRenderer::DrawWheel(const PrizeWheel& wheel, const Box& r) {
  // Leaves room for the outer ring at 1.06 of the radius: a box 212 wide gives radius 100 and a
  // ring of 106, exactly half the box.
  const float radius = std::min(r.w, r.h) * 0.5f / 1.06f;
  if (radius < 4) return;
  const Vector2 c{r.x + r.w / 2, r.y + r.h / 2};
  DrawWheelFace(wheel, c, radius, wheel.angle());
  DrawWheelHighlight(wheel, c, radius);
  if (wheel.hubArt) {
    // Reaches to 0.22 of the radius, over the highlight's side bars, which start at 0.2.
    const float hub = radius * 0.22f;
    list_->Art(wheel.hubArt->name, c.x - hub, c.y - hub, 2 * hub, 2 * hub, 0, 0, Color::white(),
               false);
  }
  if (wheel.pointerArt) {
    // The pointer's tip (art 64, 122 of 128) dips just inside the rim at the top.
    const float ph = radius * 0.32f;
    // With the centre at y 200 and radius 100 the tip is at 108, and the art, 32 high, starts at
    // 77.5 so that its row 122 lands there. The angle is 0, so the pointer stands still while the
    // wheel turns.
    const float tipY = c.y - radius + radius * 0.08f;
    list_->Art(wheel.pointerArt->name, c.x - ph / 2, tipY - ph * (122.0f / 128.0f), ph, ph, 0, 0,
               Color::white(), false);
  }
}

}  // namespace mf::web
