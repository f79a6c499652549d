// Screenshots are written by our own PNG encoder: what SDL_image reads back must be the very
// pixels drawn, opaque pictures and translucent ones, whatever the pixel format handed in.
#include "frontend/png_file.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "frontend/sdl_handles.hpp"

namespace mf::frontend {
namespace {

// Gradients, hard edges and noise: every filter difference wraps round somewhere.
SurfacePtr Pattern(int w, int h, bool translucent, Uint32 format) {
  // Drawn as ARGB8888 first, where each pixel is one 32-bit word, and converted to the wanted
  // format only at the end.
  SurfacePtr argb(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  // A fixed start value and unsigned arithmetic that wraps make the noise the same on every run.
  Uint32 noise = 12345;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < w; ++x) {
      noise = noise * 1103515245u + 12345u;
      // Red wraps within a row (x = 36 gives 252, x = 37 gives 3), green drops from 250 to 3 at
      // the middle, and blue is noise.
      const Uint32 r = (x * 7) & 0xFF, g = (x < w / 2 ? 250 : 3), b = (noise >> 16) & 0xFF;
      const Uint32 a = translucent ? (x + 3 * y) & 0xFF : 0xFF;
      row[x] = a << 24 | r << 16 | g << 8 | b;
    }
  }
  if (format == SDL_PIXELFORMAT_ARGB8888) return argb;
  return SurfacePtr(SDL_ConvertSurfaceFormat(argb.get(), format, 0));
}

TEST(PngFile, ReadsBackAsTheSamePixels) {
  struct Case {
    bool translucent;
    Uint32 format;
    bool dropAlpha = false;  // then read back opaque, the colours as they were
  };
  for (const Case& c : {Case{false, SDL_PIXELFORMAT_ARGB8888}, Case{true, SDL_PIXELFORMAT_ARGB8888},
                        Case{false, SDL_PIXELFORMAT_ABGR8888}, Case{true, SDL_PIXELFORMAT_RGBA8888},
                        Case{true, SDL_PIXELFORMAT_ARGB8888, true}}) {
    SCOPED_TRACE(testing::Message()
                 << "translucent " << c.translucent << ", format "
                 << SDL_GetPixelFormatName(c.format) << ", alpha dropped " << c.dropAlpha);
    SurfacePtr drawn = Pattern(61, 23, c.translucent, c.format);
    // The process id keeps test programs running side by side from writing to the same file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("mf_png_test_" + std::to_string(getpid()) + ".png");
    ASSERT_EQ(WritePng(drawn.get(), file, c.dropAlpha), "");
    SurfacePtr raw(IMG_Load(file.string().c_str()));
    // Removed before the check below, which leaves the test when loading failed and would leave
    // the file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(raw) << IMG_GetError();
    // Both sides are brought to one format, so the comparison depends neither on the format the
    // loader picks nor on the one handed to WritePng.
    SurfacePtr read(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    SurfacePtr want(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    ASSERT_EQ(read->w, 61);
    ASSERT_EQ(read->h, 23);
    // Counted rather than checked one by one, so that a bad picture gives one failure and not up
    // to 61 * 23 = 1403.
    int wrong = 0;
    for (int y = 0; y < 23; ++y) {
      for (int x = 0; x < 61; ++x) {
        const auto at = [&](SDL_Surface* s) {
          return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                 y * s->pitch)[x];
        };
        // With the alpha dropped the expected pixel keeps its colour and becomes opaque:
        // 0x40102030 must come back as 0xFF102030.
        wrong += at(read.get()) != (at(want.get()) | (c.dropAlpha ? 0xFF000000u : 0));
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// WritePng returns its error as text and an empty string for success. A missing picture has to be
// reported in the same way as a folder that does not exist.
TEST(PngFile, SaysWhyAFileCannotBeWritten) {
  SurfacePtr drawn = Pattern(4, 4, false, SDL_PIXELFORMAT_ARGB8888);
  EXPECT_NE(WritePng(drawn.get(), "/nonexistent-folder/x.png"), "");
  EXPECT_NE(WritePng(nullptr, std::filesystem::temp_directory_path() / "mf_png_none.png"), "");
}

}  // namespace
}  // namespace mf::frontend
