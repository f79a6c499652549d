// The fills over a whole backdrop are painted by our own code: only fills the code can paint
// as the SVG library would are taken from the library, and the backdrops come out as the
// library drew them whole, within two shades.
#include "frontend/gradient_layers.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "frontend/sdl_handles.hpp"

namespace mf::frontend {
namespace {

// Returns null when the SVG can't be loaded, which callers must check. The stream reads the
// string's own bytes without copying them, so the string has to outlive it; the loader doesn't
// close the stream, so it is closed here before the null check, on success and failure alike.
// Converting to ARGB8888 lets the comparison read each pixel as one Uint32 with alpha in the top
// byte.
SurfacePtr Rasterise(const std::string& svg, int w, int h) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SurfacePtr raw(IMG_LoadSizedSVG_RW(rw, w, h));
  SDL_RWclose(rw);
  if (!raw) return nullptr;
  return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

// The largest difference of any channel of any pixel, as seen: premultiplied by its alpha
// (the colour of a transparent pixel shows nowhere).
int LargestDifference(SDL_Surface* a, SDL_Surface* b) {
  // Alpha is returned as it is, since scaling it by itself would square it. A colour channel of
  // 200 at alpha 128 counts as 200 * 128 / 255 = 100.
  auto seen = [](Uint32 p, int shift) {
    const int alpha = p >> 24;
    return shift == 24 ? alpha : static_cast<int>((p >> shift) & 0xFF) * alpha / 255;
  };
  int most = 0;
  for (int y = 0; y < a->h; ++y) {
    // Rows are stepped in bytes by each surface's own pitch, which may exceed four bytes per pixel
    // times the width. The loop bounds come from the first surface alone, so both must have the
    // same size.
    const auto* ra = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(a->pixels) + y * a->pitch);
    const auto* rb = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(b->pixels) + y * b->pitch);
    for (int x = 0; x < a->w; ++x) {
      for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(seen(ra[x], shift) - seen(rb[x], shift)));
    }
  }
  return most;
}

// What the picture looks like drawn whole by the library, and split: the layers by our code.
void ExpectSamePicture(const std::string& svg, Vector2 size, int w, int h, bool expectLayers) {
  std::string rest = svg;
  // Take edits the string it is given, so it works on a copy and the full SVG stays intact for the
  // reference drawing.
  const GradientLayers layers = GradientLayers::Take(&rest, size);
  EXPECT_EQ(!layers.empty(), expectLayers);
  SurfacePtr whole = Rasterise(svg, w, h);
  SurfacePtr split = Rasterise(rest, w, h);
  // A failure here leaves only this helper, before a null surface is used; the calling loop goes
  // on to its next case.
  ASSERT_TRUE(whole && split);
  // The surface already holds the remaining shapes, so a ground has to end up beneath those pixels
  // and a vignette above them to match.
  layers.Paint(split.get());
  EXPECT_LE(LargestDifference(whole.get(), split.get()), 2);
}

// Percentages are of the filled box: on 120 by 80, "slant" runs from (12, 0) to (108, 48). Its
// stops begin at 0.2 and end at 80%, so flat colour beyond the end stops is tested too, as are
// both ways of writing an offset. "vig" changes colour and opacity together.
const char* kDefs = R"svg(<defs>
    <linearGradient id="down" x1="0%" y1="0%" x2="0%" y2="100%">
      <stop offset="0" stop-color="#7bb05a"/><stop offset="1" stop-color="#1a2040"/>
    </linearGradient>
    <linearGradient id="slant" x1="10%" y1="0%" x2="90%" y2="60%">
      <stop offset="0.2" stop-color="#ff0000"/><stop offset="0.5" stop-color="#00ff00"/>
      <stop offset="80%" stop-color="#0000ff"/>
    </linearGradient>
    <linearGradient id="turned" gradientTransform="rotate(30)">
      <stop offset="0" stop-color="#ff0000"/><stop offset="1" stop-color="#0000ff"/>
    </linearGradient>
    <radialGradient id="vig" cx="40%" cy="55%" r="72%">
      <stop offset="0" stop-color="#000000" stop-opacity="0"/>
      <stop offset="0.7" stop-color="#000000" stop-opacity="0.05"/>
      <stop offset="1" stop-color="#203040" stop-opacity="0.6"/>
    </radialGradient>
  </defs>)svg";

std::string Art(const std::string& shapes) {
  return std::string(
             R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80" viewBox="0 0 120 80">)svg") +
         "\n  <!-- a test backdrop -->\n  " + kDefs + "\n" + shapes + "\n</svg>\n";
}

// None of these shapes covers the picture, and two are translucent, so a ground blended in the
// wrong order would show through them.
const char* kMiddle =
    R"svg(  <ellipse cx="40" cy="30" rx="30" ry="12" fill="#8cc068" opacity="0.35"/>
  <rect x="60" y="40" width="50" height="30" rx="6" fill="#626d86"/>
  <circle cx="20" cy="60" r="9" fill="#ffffff" opacity="0.5"/>)svg";

TEST(GradientLayers, PaintsWholePictureFillsAsTheSvgLibraryDoes) {
  struct Case {
    const char* what;
    std::string base, top;
    bool layers;
  };
  // Each case expecting no layers spoils one property of a whole-picture rect: a gradient
  // transform, opacity, a width of 119 instead of 120, or an id that the definitions lack.
  const Case cases[] = {
      {"a plain ground", R"svg(<rect x="0" y="0" width="120" height="80" fill="#2e3444"/>)svg", "",
       true},
      {"a vertical ground",
       R"svg(<rect x="0" y="0" width="120" height="80" fill="url(#down)"/>)svg", "", true},
      {"a slanted ground of three stops",
       R"svg(<rect width="120" height="80" fill="url(#slant)"/>)svg", "", true},
      {"a ground and a vignette",
       R"svg(<rect x="0" y="0" width="120" height="80" fill="url(#down)"/>)svg",
       R"svg(<rect x="0" y="0" width="120" height="80" fill="url(#vig)"/>)svg", true},
      {"a vignette over transparent art", "",
       R"svg(<rect x="0" y="0" width="120" height="80" fill="url(#vig)"/>)svg", true},
      // Left to the library:
      {"a turned gradient",
       R"svg(<rect x="0" y="0" width="120" height="80" fill="url(#turned)"/>)svg", "", false},
      {"a ground of part opacity",
       R"svg(<rect x="0" y="0" width="120" height="80" fill="#2e3444" opacity="0.5"/>)svg", "",
       false},
      {"a ground short of the edge",
       R"svg(<rect x="0" y="0" width="119" height="80" fill="url(#down)"/>)svg", "", false},
      {"a fill of no gradient there",
       R"svg(<rect x="0" y="0" width="120" height="80" fill="url(#none)"/>)svg", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string svg = Art(c.base + "\n" + kMiddle + "\n" + c.top);
    ExpectSamePicture(svg, {120, 80}, 120, 80, c.layers);
    // The size stays in SVG units while the surface grows 2.5 times each way, so gradients must
    // scale with the surface.
    ExpectSamePicture(svg, {120, 80}, 300, 200, c.layers);
  }
}

// The same rect is accepted as a top layer in the table above, so only its position can rule it
// out here.
const char* kCover = R"svg(<rect x="0" y="0" width="120" height="80" fill="url(#vig)"/>)svg";

TEST(GradientLayers, OnlyTheFirstAndLastShapesAreLayers) {
  // A whole-picture rect in the middle is drawn over shapes below it: it stays the library's.
  const std::string svg = Art(std::string(kMiddle) + "\n" + kCover + "\n" + kMiddle);
  std::string rest = svg;
  EXPECT_TRUE(GradientLayers::Take(&rest, {120, 80}).empty());
  // When nothing is taken, the text must come back unchanged, byte for byte.
  EXPECT_EQ(rest, svg);
}

TEST(GradientLayers, TheBackdropsLookAsDrawnWhole) {
  for (const char* name : {"battlefield", "board_bg"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(MERGEFORT_SOURCE_DIR) + "/assets/" + name + ".svg");
    std::stringstream text;
    text << in.rdbuf();
    // One pixel per SVG unit; each backdrop must also give up at least one layer, so a match drawn
    // wholly by the library doesn't pass.
    ExpectSamePicture(text.str(), {720, 640}, 720, 640, true);
  }
}

}  // namespace
}  // namespace mf::frontend
