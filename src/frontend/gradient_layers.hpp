#pragma once
// GradientLayers: the fills that cover a whole picture (a backdrop's ground, its vignette),
// painted by our own code instead of the SVG library.
//
// The SVG library composes every shape over its whole bounding box, five samples a row, and
// works out a gradient pixel by pixel: a fill over the whole picture cost it as much as a
// hundred small shapes (about 7 ms for a linear and 9 to 25 ms for a radial gradient at
// 720 × 640, one core). The art stays as it is, whole SVG that any viewer shows; only the
// text handed to the rasteriser loses the layers found here, and the picture is composed of
// the base layer, the rest as rasterised, and the top layer.
//
// A layer is a `<rect>` with exactly the attributes x="0" y="0", width and height of the
// viewBox, and a fill: a colour, or a linear or radial gradient of the SVG's own <defs> in
// bounding-box units (no transform, no spread method, no other units, no focal point). The
// base is the first shape drawn, the top the last. Anything else is left to the library.
// The colours are worked out as that library does (its table of 256 steps, the same sample
// points, the same rounding), so a picture is the same but for the edges of the shapes over
// the base (a shade apart where they are partly covered).
#include <SDL2/SDL.h>

#include <optional>
#include <string>

#include "platform/math.hpp"

namespace mf::frontend {

class GradientLayers {
 public:
  /// Takes the layers out of `*svg`, whose viewBox is `size` units: what is left is the text
  /// for the SVG library (all of it when none is found).
  static GradientLayers Take(std::string* svg, Vector2 size);

  bool empty() const { return !base_ && !top_; }

  /// Composes the picture in `picture` (ARGB8888, what the rasteriser drew of the rest, at
  /// the art's proportions) with the layers: the base under it, the top over it.
  void Paint(SDL_Surface* picture) const;
  /// Bytes that tell these layers from any others (empty when there are none): part of a kept
  /// raster's key, since the text the SVG library reads no longer holds them.
  std::string Fingerprint() const;

 private:
  // A fill as the rasteriser keeps it: 256 colours (0xAABBGGRR, straight alpha) looked up by
  // the gradient's parameter at a point (x, y) of the art's units: kx·x + ky·y + k0 (linear;
  // a plain colour is all zero), or the length of (kx·x + k0, ky·y + k1) (radial).
  struct Layer {
    bool radial = false;
    float kx = 0, ky = 0, k0 = 0, k1 = 0;
    Uint32 colours[256] = {};
  };
  static std::optional<Layer> Parse(const std::string& svg, const std::string& fill, Vector2 size);
  void PaintLayer(const Layer& layer, SDL_Surface* picture, bool under) const;

  std::optional<Layer> base_, top_;
  Vector2 size_;
};

}  // namespace mf::frontend
