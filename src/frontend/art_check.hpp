#pragma once
// Checks an SVG file's text before the SVG library sees it. The library trusts its input: one
// number too large for a float (a gradient radius of 1e400) crashes it, and a dash pattern of a
// hundred-thousandth of a unit keeps it busy for minutes. Art that fails a check is drawn as a
// placeholder instead, so a damaged or hand-edited file costs a sprite, never the game.
//
// The checks are on the text alone, so they are cheap (one pass) and need no parse of the SVG.
// Hex colours (#1e4000) and entity references are skipped; any other run of digits counts as
// a number, ids included, so art keeps its digits for coordinates and sizes.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/math.hpp"

namespace mf::frontend {

/// Art files larger than this are refused unread (the largest shipped file is about 34 KiB).
inline constexpr std::size_t kMaxArtBytes = 256 * 1024;
/// No number in art may be larger than this in magnitude, nor too large for a double.
inline constexpr double kMaxArtNumber = 1e6;
/// At most this many numbers in one file (the most in shipped art is about 3,400); a path of that
/// many points across the picture takes a few milliseconds to rasterise.
inline constexpr std::size_t kMaxArtNumbers = 10000;
/// A dash pattern (the sum of a stroke-dasharray) must be at least this share of the art's
/// larger side: every dash is a shape of its own for the rasteriser.
inline constexpr float kMinDashShare = 0.01f;

/// The art's declared sides must be at least 1 unit and at most this many times as long as each
/// other (shipped art is at most 2.7 : 1): a picture is rasterised to cover the box it is drawn
/// in, so a damaged viewBox of 12 × 128 would make a raster of thousands of pixels a side.
inline constexpr float kMaxArtAspect = 8;

/// A gradient must have no colour stop or at least two: the library reads past a single one.

/// "" when `svg` may be handed to the SVG library, else why not (one short phrase).
/// `declaredSize` is the art's size in its own units (its viewBox).
std::string ArtProblem(std::string_view svg, Vector2 declaredSize);

}  // namespace mf::frontend
