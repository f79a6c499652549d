#pragma once
// TurnedPicture: a square picture turned on the CPU into a texture of the same size, for the
// software renderer, whose own turned copy builds a new turned surface at every call (a wheel
// of 600 pixels: 10 ms a frame). Here only the pixels inside the inscribed disc are computed,
// in fixed point, and only when the angle changed: about a millisecond a turn, and nothing
// while the picture stands still. While the angle changes from call to call it is sampled
// from the nearest pixel (a turning wheel shows no edges; bilinear costs three times as much);
// the first call at an unchanged angle turns it again bilinearly, so at rest it is smooth.
#include <SDL2/SDL.h>

#include <vector>

#include "frontend/sdl_handles.hpp"

namespace mf::frontend {

class TurnedPicture {
 public:
  /// Takes the picture to turn: `size` × `size` ARGB8888 pixels, rows packed. What lies
  /// outside the inscribed disc is never shown.
  void Set(std::vector<Uint32> pixels, int size);
  bool empty() const { return size_ == 0; }
  int size() const { return size_; }

  /// The picture turned `angleCw` degrees clockwise about its centre, as a texture of
  /// `renderer` (a render target, so more can be drawn on it; blended, linear). Turned again
  /// only when the angle differs from the last call's, or is the same for the first time (the
  /// smooth turn at rest). `fresh` says whether it was. Null when the texture cannot be made.
  /// Valid until the next call or Set.
  /// `alwaysSmooth`: bilinear even while turning (pictures that are looked at one by one).
  SDL_Texture* Turned(SDL_Renderer* renderer, float angleCw, bool& fresh,
                      bool alwaysSmooth = false);
  /// The next Turned call turns the picture again (what was drawn over it goes).
  void Invalidate() { valid_ = false; }
  /// Shades the turned picture's disc of `radius` pixels half dark but for the sector from
  /// `fromDeg` to `toDeg` clockwise from 12 o'clock (as it stands turned), on the CPU as the
  /// pixels go to the texture: the prize wheel's lit piece. A translucent pie drawn over the
  /// texture costs the software renderer several milliseconds; this, under one, and changing
  /// the sector needs no new turn. `radius` 0: no shade.
  void SetShade(float fromDeg, float toDeg, float radius);

  /// `source` (w × h ARGB8888 pixels, `pitch` pixels a row) turned `angleCw` degrees clockwise
  /// about its centre into the middle of `out` (tw × th, rows packed), bilinearly; what falls
  /// outside the source is transparent. `disc`: only out's inscribed disc is computed, the rest
  /// cleared. `smooth`: bilinear, else the nearest pixel (for a picture on the turn, where
  /// the eye sees no edges; about three times as fast).
  static void Turn(const Uint32* source, int w, int h, int pitch, double angleCw, Uint32* out,
                   int tw, int th, bool disc, bool smooth = true);

 private:
  std::vector<Uint32> source_, turned_;
  int size_ = 0;
  TexturePtr texture_;
  float angle_ = 0;
  bool valid_ = false;
  bool smooth_ = false;
  struct Shade {
    float fromDeg = 0, toDeg = 0, radius = 0;
    bool operator==(const Shade&) const = default;
  };
  Shade shade_, shown_;  // asked for, and the one the texture holds
  std::vector<Uint32> shaded_;
  /// Puts the turned pixels into the texture, shaded as asked.
  void Upload();
};

}  // namespace mf::frontend
