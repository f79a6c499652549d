/*
 * Draws textures, nine-sliced pictures, fills, rounded shapes, pies and triangles through an SDL
 * renderer, allowing for the software renderer's truncated coordinates and slow scaled copies. The
 * drawing routines first tell the owed clear which output pixels they will touch or overwrite, so
 * the background is there wherever it shows through. Rounded shapes come from one white mask made
 * in the constructor; tinted and shrunken copies of it are cached, as are the tiles for
 * translucent fills. The caches share the counter uses_, which marks the entry that has gone
 * unused longest.
 */
#include "frontend/painter.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend/rect_parts.hpp"

namespace mf::frontend {

namespace {

// Corner radius of the white mask in its own pixels. The mask is 2 × 64 + 2 = 130 wide: corners at
// 0–63 and 66–129, with two solid pixels between them.
constexpr int kRoundRadius = 64;

// Clamping comes first so the result always fits a byte; rounding then takes 0.5 to 128.
Uint8 Byte(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The point at `deg` clockwise from 12 o'clock on the border of a centred box of half size h.
SDL_FPoint BoxRay(Vector2 c, Vector2 h, float deg) {
  // y grows downward, hence the minus: 0° points up and 90° to the right.
  const float s = std::sin(deg * kDegToRad), k = -std::cos(deg * kDegToRad);
  // The ray leaves the box at whichever edge it reaches first; a direction almost parallel to an
  // edge skips that edge rather than divide by nearly zero. With h = {50, 20} at 45°, t is the
  // smaller of 70.7 and 28.3, giving the point 20 right of the centre and 20 above it.
  float t = 1e9f;
  if (std::fabs(s) > 1e-6f) t = std::min(t, h.x / std::fabs(s));
  if (std::fabs(k) > 1e-6f) t = std::min(t, h.y / std::fabs(k));
  return {c.x + s * t, c.y + k * t};
}

// Sweep angles from 0 to `to` degrees: even steps plus the box's corners, so the fan's outline
// follows the box exactly.
std::vector<float> SweepAngles(float to, Vector2 half) {
  std::vector<float> a;
  // Steps are at most 6° wide: a sweep of 90° takes 15.
  const int steps = std::max(1, static_cast<int>(std::ceil(to / 6.0f)));
  for (int i = 0; i <= steps; ++i) a.push_back(to * i / steps);
  if (half.x > 0 && half.y > 0) {
    // The angle from 12 o'clock to the top right corner; the others follow by symmetry. A half
    // size of 50 × 20 gives 68.2°, 111.8°, 248.2° and 291.8°, and corners beyond the sweep are
    // left out.
    const float corner = std::atan2(half.x, half.y) * kRadToDeg;
    for (float c : {corner, 180 - corner, 180 + corner, 360 - corner}) {
      if (c < to) a.push_back(c);
    }
  }
  std::sort(a.begin(), a.end());
  return a;
}

}  // namespace

// Finds the smallest box holding every pixel whose alpha is not zero, scanning each row inward
// from both ends. Alpha must be the top byte of a pixel, and the pitch counts pixels, not bytes.
SDL_Rect Painter::ShownBox(const Uint32* pixels, int w, int h, int pitchPixels) {
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const Uint32* row = pixels + static_cast<std::ptrdiff_t>(y) * pitchPixels;
    int first = 0;
    while (first < w && (row[first] >> 24) == 0) ++first;
    if (first == w) continue;
    // No bound is needed on this scan: the row is known to have a visible pixel at `first`.
    int last = w - 1;
    while ((row[last] >> 24) == 0) --last;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    y1 = y;
  }
  // x1 is still -1 only when no row had a visible pixel, and the box is then empty.
  if (x1 < 0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

SDL_Color Painter::ToSdl(Color c) {
  return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer), clear_(renderer) {
  SDL_RendererInfo info{};
  // A null renderer, or one whose info can't be read, counts as not software, which selects
  // rounding instead of truncation.
  software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
              (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // A white rounded square with smooth edges (4 × 4 samples a pixel); nine-sliced, it draws
  // every rounded rectangle and disc at any size.
  const int R = kRoundRadius, S = 2 * R + 2;
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, S, S, 32, SDL_PIXELFORMAT_ARGB8888));
  // round_ then stays empty, RoundIn gives nullptr and RoundedRect falls back to plain rectangles.
  if (!surface) return;
  SDL_LockSurface(surface.get());
  for (int y = 0; y < S; ++y) {
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < S; ++x) {
      int inside = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel on each axis.
          const float px = x + (sx + 0.5f) / 4, py = y + (sy + 0.5f) / 4;
          // The nearest point of the small middle square (64 to 66 on both axes). A sample within
          // R of it is inside, which rounds the four corners and leaves the sides between them
          // straight.
          const float cx = std::clamp(px, float(R), float(S - R)),
                      cy = std::clamp(py, float(R), float(S - R));
          if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= float(R * R)) ++inside;
        }
      }
      // The samples inside become alpha: 8 of 16 give 127, all 16 give 255. The colour is white
      // even where alpha is 0, so linear filtering brings no dark fringe into the edge.
      row[x] = (static_cast<Uint32>(inside * 255 / 16) << 24) | 0xFFFFFF;
    }
  }
  SDL_UnlockSurface(surface.get());
  round_ = std::move(surface);
  roundRadius_ = R;
}

// Returns the mask tinted to `color`, from the cache when it can. The key leaves alpha out, so a
// fading colour reuses one texture and the caller sets the alpha mod. The cache owns the texture:
// use it before asking for another colour, which may push it out.
SDL_Texture* Painter::RoundIn(Color color) {
  if (!round_) return nullptr;
  const SDL_Color c = ToSdl(color);
  const Uint32 rgb = Uint32(c.r) << 16 | Uint32(c.g) << 8 | c.b;
  ++uses_;
  for (RoundTint& t : rounds_) {
    if (t.rgb == rgb) {
      t.lastUsed = uses_;
      return t.texture.get();
    }
  }
  SurfacePtr tinted(SDL_ConvertSurfaceFormat(round_.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!tinted) return nullptr;
  SDL_LockSurface(tinted.get());
  for (int y = 0; y < tinted->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(tinted->pixels) + y * tinted->pitch);
    // Only the colour is replaced; the alpha, which holds the smooth edge, is kept.
    for (int x = 0; x < tinted->w; ++x) row[x] = (row[x] & 0xFF000000u) | rgb;
  }
  SDL_UnlockSurface(tinted.get());
  TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, tinted.get()));
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  // A handful of colours are in use at a time; an animated colour replaces the stalest.
  if (rounds_.size() >= 24) {
    // Dropping one before adding keeps the list at 24 or fewer.
    rounds_.erase(std::min_element(
        rounds_.begin(), rounds_.end(),
        [](const RoundTint& a, const RoundTint& b) { return a.lastUsed < b.lastUsed; }));
  }
  rounds_.push_back({rgb, std::move(texture), uses_});
  return rounds_.back().texture.get();
}

// The output pixels a draw over `r` may reach, with one spare pixel on each side for snapping and
// filtering. At scale 1, x = 10.4 and w = 5 give pixels 9 to 16. Being larger than the drawing,
// this box suits Touch but not Cover, which promises that every pixel is overwritten.
SDL_Rect Painter::Around(const SDL_FRect& r) const {
  float sx = 1, sy = 1;
  Scale(sx, sy);
  const int x0 = static_cast<int>(std::floor(r.x * sx)) - 1,
            y0 = static_cast<int>(std::floor(r.y * sy)) - 1;
  const int x1 = static_cast<int>(std::ceil((r.x + r.w) * sx)) + 1,
            y1 = static_cast<int>(std::ceil((r.y + r.h) * sy)) + 1;
  return {x0, y0, x1 - x0, y1 - y0};
}

// Callers divide by the scale, so a zero or negative one is replaced by 1.
void Painter::Scale(float& sx, float& sy) const {
  SDL_RenderGetScale(renderer_, &sx, &sy);
  if (sx <= 0) sx = 1;
  if (sy <= 0) sy = 1;
}

// The software renderer truncates x × scale toward zero: a snapped edge is the pixel it would
// pick anyway, and a point a quarter pixel inside it, so it stays there whatever the float error.
int Painter::SnappedPixel(float v, float s) const {
  // At scale 1, 10.7 is pixel 10 on the software renderer and 11 on others.
  return static_cast<int>(software_ ? std::trunc(v * s) : std::round(v * s));
}

// The inverse of SnappedPixel: a coordinate that lands on output pixel `k`. For pixel 3 at scale
// 0.75 on the software renderer it gives 3.25 / 0.75, which scales back to 3.25 and truncates to
// 3; without the quarter, float error could make it 2.9999 and so pixel 2. Below zero the quarter
// is subtracted, since truncation goes toward zero: -2.25 gives -2, but -1.75 would give -1.
float Painter::PixelEdge(int k, float s) const {
  const float in = software_ ? 0.25f : 0.0f;
  return (static_cast<float>(k) + (k < 0 ? -in : in)) / s;
}

// Moves `dst` onto whole output pixels and makes it exactly `w` × `h` of them; the old size is
// discarded. The size gets the same quarter pixel as the corner, so it too survives truncation.
void Painter::SnapToPixels(SDL_FRect& dst, int w, int h) const {
  float sx = 1, sy = 1;
  Scale(sx, sy);
  const float in = software_ ? 0.25f : 0.0f;
  dst.x = PixelEdge(SnappedPixel(dst.x, sx), sx);
  dst.y = PixelEdge(SnappedPixel(dst.y, sy), sy);
  dst.w = (w + in) / sx;
  dst.h = (h + in) / sy;
}

// Draws only the part `inner` of a texture, and its part `solid` without blending, which spares
// the work on transparent borders. `dst` is the place of the whole texture, not of `inner`.
// `solid` must be opaque in the texture and lie within `inner`, both in texture pixels.
void Painter::TrimmedTexture(SDL_Texture* texture, SDL_Point size, const SDL_Rect& inner,
                             const SDL_FRect& dst, Color tint, bool opaque, const SDL_Rect& solid) {
  if (!texture || dst.w <= 0 || dst.h <= 0) return;
  float sx = 1, sy = 1;
  Scale(sx, sy);
  const bool whole = inner.x == 0 && inner.y == 0 && inner.w == size.x && inner.h == size.y;
  // Within 1.5 output pixels of its own size the texture counts as unscaled, the same tolerance as
  // in Texture and UnscaledPlace.
  const bool unscaled =
      std::fabs(dst.w * sx - size.x) <= 1.5f && std::fabs(dst.h * sy - size.y) <= 1.5f;
  const bool hasSolid = solid.w > 0 && solid.h > 0;
  // With the whole texture shown and no solid part, trimming gains nothing and Texture does the
  // job.
  if ((whole && !hasSolid) || !unscaled || inner.w <= 0 || inner.h <= 0) {
    // Nothing shows, or the scaled copy's sampling would change with the part copied.
    if (inner.w > 0 && inner.h > 0) Texture(texture, dst, 0, SDL_FLIP_NONE, tint, opaque);
    return;
  }
  const SDL_Color c = ToSdl(tint);
  if (c.a == 0) return;
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  SDL_SetTextureBlendMode(texture, opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // Where the whole texture would land, then each part's own pixels from there.
  const float in = software_ ? 0.25f : 0.0f;
  const int x0 = SnappedPixel(dst.x, sx), y0 = SnappedPixel(dst.y, sy);
  auto copy = [&](const SDL_Rect& part) {
    if (part.w <= 0 || part.h <= 0) return;
    const SDL_FRect d{PixelEdge(x0 + part.x, sx), PixelEdge(y0 + part.y, sy), (part.w + in) / sx,
                      (part.h + in) / sy};
    SDL_RenderCopyF(renderer_, texture, &part, &d);
  };
  auto placed = [&](const SDL_Rect& part) {
    return SDL_Rect{x0 + part.x, y0 + part.y, part.w, part.h};
  };
  // One copy in a single blend mode is enough here: a translucent tint makes the solid part blend
  // as well, and an opaque draw blends nothing.
  if (!hasSolid || c.a != 255 || opaque) {
    if (opaque && c.a == 255) {
      clear_.Cover(placed(inner));
    } else {
      clear_.Touch(placed(inner));
    }
    copy(inner);
    return;
  }
  // Cover goes first so that the solid pixels leave the owed list. A Touch made first would fill
  // whole boxes beneath them, only for the copy to overwrite that.
  clear_.Cover(placed(solid));
  clear_.Touch(placed(inner));
  // Around the opaque box, blended.
  for (const SDL_Rect& part : PartsAround(inner, solid)) copy(part);
  // The mode changes only after the surrounding parts, which still need blending for their soft
  // edges.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  copy(solid);
}

// Draws a texture, or its part `src`, into `dst`, turned by `angleCw` degrees about the centre.
// Copies near their natural size are snapped to whole pixels; others keep `dst` as given.
void Painter::Texture(SDL_Texture* texture, const SDL_FRect& dst, float angleCw,
                      SDL_RendererFlip flip, Color tint, bool opaque, const SDL_Rect* src) {
  if (!texture || dst.w <= 0 || dst.h <= 0) return;
  const SDL_Color c = ToSdl(tint);
  if (c.a == 0) return;
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  const bool rotated = std::fabs(angleCw) > 0.01f;
  // Blending is skipped only for an untinted alpha and an unturned picture, since a turned one has
  // edges that cut across pixels.
  SDL_SetTextureBlendMode(
      texture, opaque && c.a == 255 && !rotated ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (!rotated && flip == SDL_FLIP_NONE) {
    // A texture drawn at about its own size is copied pixel for pixel: a scaled copy costs the
    // software renderer ten times as much.
    int tw = 0, th = 0;
    if (src) {
      tw = src->w, th = src->h;
    } else {
      SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    }
    float sx = 1, sy = 1;
    Scale(sx, sy);
    SDL_FRect d = dst;
    // A picture 100 pixels wide asked for at 100.8 is drawn at exactly 100, starting on a whole
    // pixel.
    if (std::fabs(dst.w * sx - tw) <= 1.5f && std::fabs(dst.h * sy - th) <= 1.5f) {
      SnapToPixels(d, tw, th);
      // Taken from `dst`, not from the snapped `d`, and equal to the pixels the copy writes, so an
      // opaque copy can be announced as a cover.
      const SDL_Rect px{SnappedPixel(dst.x, sx), SnappedPixel(dst.y, sy), tw, th};
      if (opaque && c.a == 255) {
        clear_.Cover(px);
      } else {
        clear_.Touch(px);
      }
    } else if (clear_.owing()) {
      // Scaled copies are only a touch, even opaque ones, because Around includes a margin that
      // they don't write.
      clear_.Touch(Around(dst));
    }
    SDL_RenderCopyF(renderer_, texture, src, &d);
  } else {
    if (clear_.owing()) {
      // Turned about its centre: within the circle through its corners.
      const float r = 0.5f * std::hypot(dst.w, dst.h);
      const float cx = dst.x + 0.5f * dst.w, cy = dst.y + 0.5f * dst.h;
      clear_.Touch(Around({cx - r, cy - r, 2 * r, 2 * r}));
    }
    SDL_RenderCopyExF(renderer_, texture, src, &dst, angleCw, nullptr, flip);
  }
}

// Works out the cut lines of a nine-slice: `s` holds the margins in the texture, `d` the margins
// they get on the target. us and vs are the cuts in the texture, xs and ys those in `dst`.
Painter::SliceBoxes Painter::SliceLayout(SDL_Point size, Insets s, const SDL_FRect& dst, Insets d) {
  SliceBoxes b;
  // Margins never take more than the picture has.
  const float kx = std::min(1.0f, dst.w / std::max(1e-3f, d.left + d.right));
  // Margins of 30 and 30 in a height of 40 are scaled by 2/3 to 20 each, leaving no middle. The
  // 1e-3 avoids dividing by zero when there are no margins.
  const float ky = std::min(1.0f, dst.h / std::max(1e-3f, d.top + d.bottom));
  d.left *= kx, d.right *= kx, d.top *= ky, d.bottom *= ky;
  // Edges on whole pixels, shared by neighbouring pieces, so pieces neither overlap nor gap.
  const float xs[4] = {std::round(dst.x), std::round(dst.x + d.left),
                       std::round(dst.x + dst.w - d.right), std::round(dst.x + dst.w)};
  const float ys[4] = {std::round(dst.y), std::round(dst.y + d.top),
                       std::round(dst.y + dst.h - d.bottom), std::round(dst.y + dst.h)};
  const int us[4] = {0, int(std::lround(s.left)), size.x - int(std::lround(s.right)), size.x};
  const int vs[4] = {0, int(std::lround(s.top)), size.y - int(std::lround(s.bottom)), size.y};
  std::copy(std::begin(xs), std::end(xs), b.xs);
  std::copy(std::begin(ys), std::end(ys), b.ys);
  std::copy(std::begin(us), std::end(us), b.us);
  std::copy(std::begin(vs), std::end(vs), b.vs);
  // The centre piece, first in texture pixels, then where it lands.
  b.middleIn = {us[1], vs[1], us[2] - us[1], vs[2] - vs[1]};
  b.middleOut = {int(xs[1]), int(ys[1]), int(xs[2] - xs[1]), int(ys[2] - ys[1])};
  return b;
}

// Draws the corners at the size of the target margins and stretches the edges and the middle
// between them. `replace` writes the pixels, alpha included, instead of blending them.
void Painter::NineSlice(SDL_Texture* texture, SDL_Point size, Insets s, const SDL_FRect& dst,
                        Insets d, Color tint, bool replace) {
  if (!texture || dst.w <= 0 || dst.h <= 0) return;
  // A touch even with `replace`, since Around reaches past the pieces.
  if (clear_.owing()) clear_.Touch(Around(dst));
  const SliceBoxes b = SliceLayout(size, s, dst, d);
  const float* xs = b.xs;
  const float* ys = b.ys;
  const int* us = b.us;
  const int* vs = b.vs;
  const SDL_Color c = ToSdl(tint);
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  SDL_SetTextureBlendMode(texture, replace ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      SDL_FRect out{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
      SDL_Rect in{us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
      // A margin of zero, or a middle squeezed out by the margins, leaves an empty piece to skip.
      if (out.w <= 0 || out.h <= 0 || in.w <= 0 || in.h <= 0) continue;
      SDL_RenderCopyF(renderer_, texture, &in, &out);
    }
  }
}

// Returns a plain tile in the colour of `c`, with the alpha of `c` set on it for the next copy.
// Fills that differ only in alpha share a tile, so draw with it before asking again.
SDL_Texture* Painter::FillTileIn(SDL_Color c) {
  const Uint32 rgb = Uint32(c.r) << 16 | Uint32(c.g) << 8 | c.b;
  ++uses_;
  auto it =
      std::find_if(tiles_.begin(), tiles_.end(), [&](const FillTile& t) { return t.rgb == rgb; });
  if (it == tiles_.end()) {
    // No alpha channel: the software renderer blends such a texture with its alpha mod on a
    // fast path.
    TexturePtr texture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                         SDL_TEXTUREACCESS_STATIC, kTile, kTile));
    if (!texture) return nullptr;
    std::vector<Uint32> pixels(kTile * kTile, rgb);
    // The last argument is the length of a row in bytes, 4 for each pixel.
    SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), kTile * 4);
    if (tiles_.size() >= 8) {
      tiles_.erase(std::min_element(
          tiles_.begin(), tiles_.end(),
          [](const FillTile& a, const FillTile& b) { return a.lastUsed < b.lastUsed; }));
    }
    tiles_.push_back({rgb, std::move(texture), uses_});
    // The erase and the push may both invalidate iterators, so `it` is taken anew.
    it = tiles_.end() - 1;
  }
  it->lastUsed = uses_;
  SDL_Texture* tile = it->texture.get();
  // Set on every call, because the last user may have left another alpha on the tile.
  SDL_SetTextureBlendMode(tile, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(tile, 255, 255, 255);
  SDL_SetTextureAlphaMod(tile, c.a);
  return tile;
}

// Whether a fill is worth tiling: translucent, on the software renderer and at least 2048 in area,
// in renderer units. 64 × 32 qualifies, 40 × 50 does not.
bool Painter::Tiles(const SDL_FRect& rect, Color color) const {
  const SDL_Color c = ToSdl(color);
  return software_ && c.a > 0 && c.a < 255 && rect.w * rect.h >= 2048;
}

// At scale 1, x = 10.6 and w = 5.8 give x = 10 and w = 5, so pixels 10 to 14.
SDL_Rect Painter::FillPixels(const SDL_FRect& rect) const {
  float sx = 1, sy = 1;
  Scale(sx, sy);
  // The pixels SDL's own fill would cover (it truncates corner and size alike).
  const int x0 = int(rect.x * sx), y0 = int(rect.y * sy);
  return {x0, y0, int(rect.w * sx), int(rect.h * sy)};
}

// Fills `px`, in output pixels, with copies of the tile, in the alpha that FillTileIn set on it.
void Painter::TilePixels(SDL_Texture* tile, const SDL_Rect& px) {
  clear_.Touch(px);
  float sx = 1, sy = 1;
  Scale(sx, sy);
  const int x1 = px.x + px.w, y1 = px.y + px.h;
  for (int y = px.y; y < y1; y += kTile) {
    for (int x = px.x; x < x1; x += kTile) {
      // The last tile of each row and column is cut to what is left, so tiles never overlap and no
      // pixel is blended twice.
      const SDL_Rect src{0, 0, std::min(kTile, x1 - x), std::min(kTile, y1 - y)};
      // Back from output pixels to renderer units, which the copy expects.
      SDL_FRect dst{x / sx, y / sy, src.w / sx, src.h / sy};
      SnapToPixels(dst, src.w, src.h);
      SDL_RenderCopyF(renderer_, tile, &src, &dst);
    }
  }
}

// Fills `px` except for `hole`, both in output pixels. Nothing is drawn when the tile can't be
// made.
void Painter::FillPixelsAround(const SDL_Rect& px, const SDL_Rect& hole, Color color) {
  SDL_Rect h{};
  // A hole that is empty or misses `px` becomes an empty one at its corner, so the parts around it
  // make up the whole of `px`.
  if (hole.w <= 0 || hole.h <= 0 || !SDL_IntersectRect(&px, &hole, &h)) h = {px.x, px.y, 0, 0};
  SDL_Texture* tile = FillTileIn(ToSdl(color));
  if (!tile) return;
  for (const SDL_Rect& part : PartsAround(px, h)) {
    if (part.w > 0 && part.h > 0) TilePixels(tile, part);
  }
}

// False means that nothing was drawn and the caller can still fill the usual way.
bool Painter::TiledFill(const SDL_FRect& rect, SDL_Color c) {
  SDL_Texture* tile = FillTileIn(c);
  if (!tile) return false;
  TilePixels(tile, FillPixels(rect));
  return true;
}

// Tries the cheapest way first: tiles for large translucent areas, then leaving a fill in the
// clear's colour owed, then a direct fill.
void Painter::FillRect(const SDL_FRect& rect, Color color) {
  const SDL_Color c = ToSdl(color);
  if (c.a == 0 || rect.w <= 0 || rect.h <= 0) return;
  if (Tiles(rect, color) && TiledFill(rect, c)) return;
  if (c.a == 255 && clear_.Owe(FillPixels(rect), c)) return;
  if (clear_.owing()) {
    // Owe may have said no after cutting the area out of the list, so the fill below must still
    // happen. Other opaque colours take their pixels off the list here.
    if (c.a == 255) {
      clear_.Cover(FillPixels(rect));
    } else {
      clear_.Touch(FillPixels(rect));
    }
  }
  // Set after the calls above, since filling an owed box changes the draw colour and blend mode.
  SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(renderer_, &rect);
}

// Tells which output pixels `part` of a texture lands on when the whole is drawn in `dst`, by the
// same snapping as the copy. False, with `out` untouched, when the draw would be scaled. On the
// software renderer at scale 1, dst.x = 10.7 and part.x = 4 give 14.
bool Painter::UnscaledPlace(SDL_Point size, const SDL_FRect& dst, const SDL_Rect& part,
                            SDL_Rect& out) const {
  float sx = 1, sy = 1;
  Scale(sx, sy);
  if (std::fabs(dst.w * sx - size.x) > 1.5f || std::fabs(dst.h * sy - size.y) > 1.5f) return false;
  out = {SnappedPixel(dst.x, sx) + part.x, SnappedPixel(dst.y, sy) + part.y, part.w, part.h};
  return true;
}

// Makes one corner of the mask at `w` × `h` pixels, tinted and cached. It only shrinks: a size
// above the mask's radius gives nullptr, and the caller stretches the mask instead. Alpha is not
// in the key, so the caller sets it on the texture.
SDL_Texture* Painter::CornerIn(Color color, int corner, int w, int h) {
  if (!round_ || w <= 0 || h <= 0 || w > roundRadius_ || h > roundRadius_) return nullptr;
  const SDL_Color c = ToSdl(color);
  const Uint32 rgb = Uint32(c.r) << 16 | Uint32(c.g) << 8 | c.b;
  ++uses_;
  for (SmallCorner& k : corners_) {
    if (k.rgb == rgb && k.corner == corner && k.w == w && k.h == h) {
      k.lastUsed = uses_;
      return k.texture.get();
    }
  }
  SurfacePtr coverage(SDL_ConvertSurfaceFormat(round_.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  SurfacePtr small(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!coverage || !small) return nullptr;
  const int R = roundRadius_, S = 2 * roundRadius_ + 2;
  // Corners count 0 top left, 1 top right, 2 bottom left, 3 bottom right, the order of the arrays
  // in RoundedRect. The right and bottom ones start at 130 - 64 = 66.
  const int x0 = corner % 2 ? S - R : 0, y0 = corner / 2 ? S - R : 0;
  // The pitch is in bytes, hence the division by 4 to index whole pixels.
  auto alphaAt = [&](int x, int y) {
    return static_cast<const Uint32*>(coverage->pixels)[y * coverage->pitch / 4 + x] >> 24;
  };
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(small->pixels) + y * small->pitch);
    // The mask rows averaged into row `y`. With h = 10, row 0 takes 0 to 5 and row 9 takes 57 to
    // 63. At least one row is always taken, so `n` below can't be zero.
    const int v0 = y * R / h, v1 = std::max(v0 + 1, (y + 1) * R / h);
    for (int x = 0; x < w; ++x) {
      const int u0 = x * R / w, u1 = std::max(u0 + 1, (x + 1) * R / w);
      Uint32 sum = 0;
      for (int v = v0; v < v1; ++v)
        for (int u = u0; u < u1; ++u) sum += alphaAt(x0 + u, y0 + v);
      const Uint32 n = Uint32((v1 - v0) * (u1 - u0));
      // Adding n / 2 rounds the average to the nearest value instead of down.
      row[x] = (sum + n / 2) / n << 24 | rgb;
    }
  }
  TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, small.get()));
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  // The size and the corner are part of the key, so one colour can fill many entries, hence the
  // higher limit than for whole masks.
  if (corners_.size() >= 96) {
    corners_.erase(std::min_element(
        corners_.begin(), corners_.end(),
        [](const SmallCorner& a, const SmallCorner& b) { return a.lastUsed < b.lastUsed; }));
  }
  corners_.push_back({rgb, corner, w, h, std::move(texture), uses_});
  return corners_.back().texture.get();
}

// Draws four corner pieces and three plain fills that share their edges. Without a mask, or with
// almost no radius, it is a plain rectangle.
void Painter::RoundedRect(const SDL_FRect& rect, float radius, Color color) {
  // No more than half the shorter side, so corners can't overlap: a radius of 64 on a 20 × 10
  // rectangle becomes 5.
  const float r = std::min({radius, rect.w * 0.5f, rect.h * 0.5f});
  SDL_Texture* round = r < 0.75f ? nullptr : RoundIn(color);
  if (!round) {
    FillRect(rect, color);
    return;
  }
  if (clear_.owing()) clear_.Touch(Around(rect));
  // Four corners from the rounded square, the rest plain fills on whole output pixels (the
  // square's stretched middle would be a scaled copy over the whole rectangle).
  float sx = 1, sy = 1;
  Scale(sx, sy);
  // Rounded in output pixels, then divided back into renderer units; corners and fills use these
  // same edges.
  const float xs[4] = {std::round(rect.x * sx) / sx, std::round((rect.x + r) * sx) / sx,
                       std::round((rect.x + rect.w - r) * sx) / sx,
                       std::round((rect.x + rect.w) * sx) / sx};
  const float ys[4] = {std::round(rect.y * sy) / sy, std::round((rect.y + r) * sy) / sy,
                       std::round((rect.y + rect.h - r) * sy) / sy,
                       std::round((rect.y + rect.h) * sy) / sy};
  const int R = roundRadius_, S = 2 * roundRadius_ + 2;
  const SDL_Color c = ToSdl(color);
  // The tint is already in the mask's pixels, so the colour mod stays white and only alpha is
  // applied.
  SDL_SetTextureColorMod(round, 255, 255, 255);
  SDL_SetTextureAlphaMod(round, c.a);
  SDL_SetTextureBlendMode(round, SDL_BLENDMODE_BLEND);
  const SDL_Rect corners[4] = {
      {0, 0, R, R}, {S - R, 0, R, R}, {0, S - R, R, R}, {S - R, S - R, R, R}};
  const SDL_FRect spots[4] = {{xs[0], ys[0], xs[1] - xs[0], ys[1] - ys[0]},
                              {xs[2], ys[0], xs[3] - xs[2], ys[1] - ys[0]},
                              {xs[0], ys[2], xs[1] - xs[0], ys[3] - ys[2]},
                              {xs[2], ys[2], xs[3] - xs[2], ys[3] - ys[2]}};
  // Whole pixels as the software renderer counts them (it truncates): snapped edges then meet
  // exactly, so translucent pieces neither overlap nor gap.
  const float inX = software_ ? 0.25f / sx : 0, inY = software_ ? 0.25f / sy : 0;
  for (int i = 0; i < 4; ++i) {
    // A corner can round away to nothing in a very small rectangle.
    if (spots[i].w <= 0 || spots[i].h <= 0) continue;
    const SDL_FRect d{spots[i].x + inX, spots[i].y + inY, spots[i].w + inX, spots[i].h + inY};
    // A corner smaller than the square's is made at its size: the software renderer's scaled
    // copy of a few pixels costs as much as a plain copy of hundreds.
    const int w = static_cast<int>(std::lround(spots[i].w * sx)),
              h = static_cast<int>(std::lround(spots[i].h * sy));
    // CornerIn gives nullptr for a corner above 64 pixels, and the mask's own corner is then
    // stretched to the spot.
    if (SDL_Texture* small = software_ ? CornerIn(color, i, w, h) : nullptr) {
      SDL_SetTextureAlphaMod(small, c.a);
      SDL_RenderCopyF(renderer_, small, nullptr, &d);
      continue;
    }
    SDL_RenderCopyF(renderer_, round, &corners[i], &d);
  }
  auto fill = [&](float x0, float y0, float x1, float y1) {
    if (x1 - x0 <= 0 || y1 - y0 <= 0) return;
    FillRect({x0 + inX, y0 + inY, x1 - x0 + inX, y1 - y0 + inY}, color);
  };
  // The middle column at full height, then the sides between the corners. For 100 × 40 with a
  // radius of 10 that is x 10–90 over the full height, then x 0–10 and 90–100 for y 10–30. None
  // overlap, so a translucent colour stays even.
  fill(xs[1], ys[0], xs[2], ys[3]);
  fill(xs[0], ys[1], xs[1], ys[2]);
  fill(xs[2], ys[1], xs[3], ys[2]);
}

// With the radius at half the side, the corners meet and the fills have little or nothing left to
// draw.
void Painter::Disc(Vector2 center, float radius, Color color) {
  RoundedRect({center.x - radius, center.y - radius, 2 * radius, 2 * radius}, radius, color);
}

// Draws a sector as a fan of triangles, with angles in degrees clockwise from 12 o'clock. An empty
// or backward range draws nothing.
void Painter::Pie(Vector2 c, float radius, float fromDeg, float toDeg, Color color) {
  if (toDeg <= fromDeg || radius <= 0) return;
  if (clear_.owing()) clear_.Touch(Around({c.x - radius, c.y - radius, 2 * radius, 2 * radius}));
  const SDL_Color col = ToSdl(color);
  // Steps are at most 3° wide, and at least two: a quarter turn takes 30 triangles.
  const int steps = std::max(2, static_cast<int>(std::ceil((toDeg - fromDeg) / 3.0f)));
  scratch_.clear();
  SDL_FPoint prev{};
  for (int i = 0; i <= steps; ++i) {
    const float a = (fromDeg + (toDeg - fromDeg) * i / steps) * kDegToRad;
    SDL_FPoint p{c.x + radius * std::sin(a), c.y - radius * std::cos(a)};
    if (i > 0) {
      // Each triangle repeats the centre and the previous rim point, because the vertices are
      // drawn without an index list.
      scratch_.push_back({{c.x, c.y}, col, {0, 0}});
      scratch_.push_back({prev, col, {0, 0}});
      scratch_.push_back({p, col, {0, 0}});
    }
    prev = p;
  }
  SDL_RenderGeometry(renderer_, nullptr, scratch_.data(), int(scratch_.size()), nullptr, 0);
}

void Painter::RadialRect(const SDL_FRect& rect, float fill, Color color) {
  RadialTexture(nullptr, rect, fill, color);
}

// Shows the part of `dst` that a hand sweeping clockwise from 12 o'clock has passed: a fill of
// 0.25 shows the top right quarter, 1 the whole. Without a texture the shape is plain `tint`.
void Painter::RadialTexture(SDL_Texture* texture, const SDL_FRect& dst, float fill, Color tint) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (fill <= 0 || dst.w <= 0 || dst.h <= 0) return;
  const Vector2 half{dst.w * 0.5f, dst.h * 0.5f}, c{dst.x + half.x, dst.y + half.y};
  const SDL_Color col = ToSdl(tint);
  auto vertex = [&](SDL_FPoint p) {
    // Texture coordinates run from 0 to 1 across `dst`, so the picture stays in place while the
    // sweep grows.
    return SDL_Vertex{p, col, {(p.x - dst.x) / dst.w, (p.y - dst.y) / dst.h}};
  };
  if (texture) {
    // The vertices carry the tint; a colour or alpha mod left by an earlier draw would be
    // multiplied in as well.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  scratch_.clear();
  const std::vector<float> angles = SweepAngles(fill * 360.0f, half);
  for (std::size_t i = 1; i < angles.size(); ++i) {
    // A box corner that falls on an even step gives the same angle twice, and a triangle with no
    // area.
    if (angles[i] - angles[i - 1] < 1e-4f) continue;
    scratch_.push_back(vertex({c.x, c.y}));
    scratch_.push_back(vertex(BoxRay(c, half, angles[i - 1])));
    scratch_.push_back(vertex(BoxRay(c, half, angles[i])));
  }
  if (clear_.owing()) clear_.Touch(Around(dst));
  // SDL uses this mode for geometry without a texture. It is set after the touch, which may have
  // turned blending off.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, texture, scratch_.data(), int(scratch_.size()), nullptr, 0);
}

// Draws the caller's triangles, three vertices each, in their own colours and blended.
void Painter::Triangles(const std::vector<SDL_Vertex>& vertices) {
  if (vertices.empty()) return;
  if (clear_.owing()) {
    // The bounds of all vertices are only worked out while something is owed; otherwise the loop
    // would be wasted.
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (const SDL_Vertex& v : vertices) {
      x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    clear_.Touch(Around({x0, y0, x1 - x0, y1 - y0}));
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, vertices.data(), int(vertices.size()), nullptr, 0);
}

}  // namespace mf::frontend
