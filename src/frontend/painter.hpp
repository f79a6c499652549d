#pragma once
// Painter: the drawing calls the scene renderer is made of, in canvas coordinates (720 × 1280
// logical pixels, y down) on one SDL renderer: textures with tints, rounded rectangles and
// discs with smooth edges, pie fills, nine-sliced frames and triangle strips.
//
// Built for the software renderer, where a copy costs what its pixels cost: a texture drawn at
// its own pixel size (give or take a pixel and a half) lands on whole output pixels and is
// copied unscaled, a large translucent fill is tiled from a plain texture of its colour (SDL's
// own blended fill is five times slower), and rounded rectangles are corners plus fills.
#include <SDL2/SDL.h>

#include <vector>

#include "frontend/owed_clear.hpp"
#include "frontend/sdl_handles.hpp"
#include "platform/math.hpp"

namespace mf::frontend {

/// Margins of a nine-sliced picture: left, top, right, bottom.
struct Insets {
  float left = 0, top = 0, right = 0, bottom = 0;
};

class Painter {
 public:
  explicit Painter(SDL_Renderer* renderer);
  SDL_Renderer* renderer() const { return renderer_; }
  /// Whether the renderer is SDL's software one (turned copies are slow there).
  bool software() const { return software_; }
  /// The frame's clear, owed until something is drawn where it is due (see OwedClear): every
  /// drawing call here tells it where it draws.
  OwedClear& clear() { return clear_; }

  /// A texture in `dst`, turned `angleCw` degrees clockwise about its centre, tinted by `tint`
  /// (rgb multiply, alpha fade). `opaque` textures without a fade are copied without blending.
  void Texture(SDL_Texture* texture, const SDL_FRect& dst, float angleCw = 0,
               SDL_RendererFlip flip = SDL_FLIP_NONE, Color tint = Color::white(),
               bool opaque = false, const SDL_Rect* src = nullptr);
  /// A texture of `size` pixels whose other pixels than those in `inner` are fully transparent,
  /// unturned in `dst`: where it is copied unscaled, only `inner` is copied, at its place in
  /// `dst` (the same picture, fewer pixels blended: the software renderer blends transparent
  /// pixels too); otherwise as Texture draws it. `solid`, a box inside `inner` whose pixels
  /// are all opaque (or empty), is then copied without blending when the tint does not fade.
  void TrimmedTexture(SDL_Texture* texture, SDL_Point size, const SDL_Rect& inner,
                      const SDL_FRect& dst, Color tint = Color::white(), bool opaque = false,
                      const SDL_Rect& solid = {});
  /// A texture of `size` pixels cut in nine: `srcInsets` (texture pixels) keep their shape and
  /// are drawn `dstInsets` large, the middle stretches.
  /// `replace`: the pieces replace what is under them instead of blending (composing a picture
  /// into a cleared texture keeps its alpha as it is).
  void NineSlice(SDL_Texture* texture, SDL_Point size, Insets srcInsets, const SDL_FRect& dst,
                 Insets dstInsets, Color tint, bool replace = false);
  /// Where NineSlice puts the pieces: their edges on the texture (`us`, `vs`) and on the
  /// renderer (`xs`, `ys`, whole pixels), and the middle piece's source and destination.
  struct SliceBoxes {
    float xs[4], ys[4];
    int us[4], vs[4];
    SDL_Rect middleIn, middleOut;
  };
  static SliceBoxes SliceLayout(SDL_Point size, Insets srcInsets, const SDL_FRect& dst,
                                Insets dstInsets);
  /// The part of a texture's picture swept clockwise from 12 o'clock by `fill` (0..1) of a turn.
  void RadialTexture(SDL_Texture* texture, const SDL_FRect& dst, float fill, Color tint);

  /// A plain rectangle; translucent ones blend over what is there.
  void FillRect(const SDL_FRect& rect, Color color);
  /// Whether FillRect tiles `rect` in `color` (a large translucent fill on the software
  /// renderer): then FillPixelsAround can fill it in parts.
  bool Tiles(const SDL_FRect& rect, Color color) const;
  /// The output pixels FillRect covers for `rect`.
  SDL_Rect FillPixels(const SDL_FRect& rect) const;
  /// The output pixels `px` but those of `hole` filled as FillRect tiles them (the same
  /// pixels): for a fill whose hole something opaque covers next, or was left for later.
  void FillPixelsAround(const SDL_Rect& px, const SDL_Rect& hole, Color color);
  /// Where TrimmedTexture puts `part` of a texture of `size` drawn in `dst`, in output pixels;
  /// false when that copy would be scaled.
  bool UnscaledPlace(SDL_Point size, const SDL_FRect& dst, const SDL_Rect& part,
                     SDL_Rect& out) const;
  /// A rectangle with corners rounded by `radius` (0: square), smooth-edged.
  void RoundedRect(const SDL_FRect& rect, float radius, Color color);
  void Disc(Vector2 center, float radius, Color color);
  /// A pie slice of a disc, from `fromDeg` to `toDeg` clockwise from 12 o'clock.
  void Pie(Vector2 center, float radius, float fromDeg, float toDeg, Color color);
  /// A radial fill of a plain rectangle: the part swept clockwise from 12 o'clock by `fill`.
  void RadialRect(const SDL_FRect& rect, float fill, Color color);
  /// Triangles in canvas coordinates with colours of their own.
  void Triangles(const std::vector<SDL_Vertex>& vertices);

  static SDL_Color ToSdl(Color c);
  /// The box of the pixels of ARGB8888 `pixels` (w × h, `pitchPixels` a row) that are not fully
  /// transparent, for TrimmedTexture; empty when none is.
  static SDL_Rect ShownBox(const Uint32* pixels, int w, int h, int pitchPixels);

  /// `dst` moved onto whole output pixels and sized to exactly `w` × `h` of them, so the
  /// renderer copies a texture of that size unscaled.
  void SnapToPixels(SDL_FRect& dst, int w, int h) const;

 private:
  /// Output pixels per canvas pixel and whether the renderer is SDL's software one (which
  /// truncates coordinates, so snapped points sit a quarter pixel inside their pixel).
  void Scale(float& sx, float& sy) const;
  /// The output pixel a snapped edge at canvas `v` lands on (scale `s`), and the canvas
  /// coordinate that lands on output pixel `k`.
  int SnappedPixel(float v, float s) const;
  float PixelEdge(int k, float s) const;
  /// A tiled translucent fill; false when it cannot be made (the caller fills plainly).
  bool TiledFill(const SDL_FRect& rect, SDL_Color color);
  /// The plain tile of `color`'s rgb, set to blend with its alpha; null if it cannot be made.
  SDL_Texture* FillTileIn(SDL_Color color);
  /// Output pixels `px` tiled with `tile`.
  void TilePixels(SDL_Texture* tile, const SDL_Rect& px);
  /// The rounded square in `color`'s rgb (baked: copies without a colour tint are much faster
  /// on the software renderer).
  SDL_Texture* RoundIn(Color color);
  /// Corner `corner` (0 top left, 1 top right, 2 bottom left, 3 bottom right) of the rounded
  /// square in `color`'s rgb, made at w × h output pixels (each pixel the coverage of the part
  /// of the square it stands for): small corners, a health bar's, then copy unscaled.
  SDL_Texture* CornerIn(Color color, int corner, int w, int h);

  /// The output pixels `r` (canvas coordinates) can touch, a pixel wider on each side.
  SDL_Rect Around(const SDL_FRect& r) const;

  SDL_Renderer* renderer_;
  OwedClear clear_;
  SurfacePtr round_;  // coverage of a rounded square: four quarter discs joined by a 2-pixel cross
  int roundRadius_ = 0;
  struct RoundTint {
    Uint32 rgb;
    TexturePtr texture;
    unsigned long long lastUsed;
  };
  std::vector<RoundTint> rounds_;
  struct SmallCorner {
    Uint32 rgb;
    int corner, w, h;
    TexturePtr texture;
    unsigned long long lastUsed;
  };
  std::vector<SmallCorner> corners_;
  struct FillTile {
    Uint32 rgb;
    TexturePtr texture;
    unsigned long long lastUsed;
  };
  static constexpr int kTile = 128;
  std::vector<FillTile> tiles_;
  bool software_ = false;
  unsigned long long uses_ = 0;
  std::vector<SDL_Vertex> scratch_;
};

}  // namespace mf::frontend
