// SDL's big blocks are mapped on their own once BigBlockMemory is installed: a surface the size
// of a backdrop is one, a small one is not, and what SDL reads and writes through them (realloc
// moving a block between the two kinds, calloc's zeros, a block from before the install) comes
// out as it would through libc.
#include "frontend/big_block_memory.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "frontend/sdl_handles.hpp"

namespace mf::frontend {
namespace {

constexpr std::size_t kBig = BigBlockMemory::kBigBlock;

#if MERGEFORT_BIG_BLOCKS

TEST(BigBlockMemory, ABackdropsSurfaceIsMappedByItselfAndGivenBackWhenFreed) {
  // A block SDL made before the install goes back to the functions that made it.
  void* before = SDL_malloc(kBig * 2);
  ASSERT_TRUE(BigBlockMemory::Install());
  ASSERT_TRUE(BigBlockMemory::Install());  // a second install changes nothing
  SDL_free(before);
  const std::size_t blocks = BigBlockMemory::BlocksMapped();
  const std::size_t bytes = BigBlockMemory::BytesMapped();

  {
    SurfacePtr backdrop(SDL_CreateRGBSurfaceWithFormat(0, 720, 640, 32, SDL_PIXELFORMAT_ARGB8888));
    SurfacePtr icon(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(backdrop && icon);
    EXPECT_EQ(BigBlockMemory::BlocksMapped(), blocks + 1);
    // 1.8 MB is rounded up to one huge page.
    EXPECT_EQ(BigBlockMemory::BytesMapped(), bytes + BigBlockMemory::kHugePage);
    SDL_FillRect(backdrop.get(), nullptr, 0xFF336699u);
    const auto* pixels = static_cast<const Uint32*>(backdrop->pixels);
    EXPECT_EQ(pixels[720 * 640 - 1], 0xFF336699u);
  }
  EXPECT_EQ(BigBlockMemory::BlocksMapped(), blocks);
  EXPECT_EQ(BigBlockMemory::BytesMapped(), bytes);
}

TEST(BigBlockMemory, AShortLastPartTakesSmallPagesALongOneAWholeHugePage) {
  ASSERT_TRUE(BigBlockMemory::Install());
  constexpr std::size_t kHuge = BigBlockMemory::kHugePage, kPage = 4096;
  // Each larger than the last, so none fits in the spare the one before left.
  struct Case {
    std::size_t size, mapped;  // 0: left to libc
  } const cases[] = {
      {kBig - 1, 0},                        // a text's or a sprite's raster
      {720 * 640 * 4, kHuge},               // a backdrop
      {720 * 1280 * 4, 2 * kHuge},          // the canvas
      {2 * kHuge + 10, 2 * kHuge + kPage},  // a bit over: the bit in a small page
  };
  for (const Case& c : cases) {
    const std::size_t bytes = BigBlockMemory::BytesMapped();
    void* p = SDL_malloc(c.size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(BigBlockMemory::BytesMapped() - bytes, c.mapped) << c.size;
    if (c.mapped) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % kHuge, 0u) << c.size;
    }
    static_cast<unsigned char*>(p)[c.size - 1] = 1;
    SDL_free(p);
    EXPECT_EQ(BigBlockMemory::BytesMapped(), bytes);
  }
}

TEST(BigBlockMemory, AFreedBlockServesTheNextOfItsSizeAndCallocStillReadsZeros) {
  ASSERT_TRUE(BigBlockMemory::Install());
  auto* raster = static_cast<unsigned char*>(SDL_malloc(720 * 640 * 4));
  ASSERT_NE(raster, nullptr);
  std::memset(raster, 0xAB, 720 * 640 * 4);
  SDL_free(raster);
  // The next backdrop's raster takes the same pages.
  auto* next = static_cast<unsigned char*>(SDL_calloc(700 * 650, 4));
  ASSERT_EQ(next, raster);
  for (std::size_t at = 0; at < 700 * 650 * 4; ++at) ASSERT_EQ(next[at], 0) << at;
  SDL_free(next);
  // Far bigger: a fresh mapping, not the spare.
  void* canvas = SDL_malloc(720 * 1280 * 4);
  EXPECT_NE(canvas, next);
  SDL_free(canvas);
}

TEST(BigBlockMemory, ReallocKeepsTheBytesAcrossBothKindsOfBlock) {
  ASSERT_TRUE(BigBlockMemory::Install());
  const std::size_t blocks = BigBlockMemory::BlocksMapped();
  struct Step {
    std::size_t size;
    std::size_t mapped;  // big blocks held after the step
  };
  // Bigger (past the huge page it had), smaller and still big, small (back to libc); a small
  // block grown big stays with libc, which cannot tell it from one made before the install.
  const Step steps[] = {{3 * kBig, 1}, {kBig, 1}, {500, 0}, {2 * kBig, 0}};
  auto* p = static_cast<unsigned char*>(SDL_malloc(kBig + 10));
  ASSERT_EQ(BigBlockMemory::BlocksMapped(), blocks + 1);
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 300; ++i) p[i] = static_cast<unsigned char>(i * 7);
  for (const Step& step : steps) {
    p = static_cast<unsigned char*>(SDL_realloc(p, step.size));
    ASSERT_NE(p, nullptr) << step.size;
    EXPECT_EQ(BigBlockMemory::BlocksMapped(), blocks + step.mapped) << step.size;
    for (int i = 0; i < 300; ++i) ASSERT_EQ(p[i], static_cast<unsigned char>(i * 7)) << step.size;
    p[step.size - 1] = 1;  // the whole block is there to write
  }
  SDL_free(p);

  auto* zeros = static_cast<unsigned char*>(SDL_calloc(kBig / 4, 8));
  ASSERT_NE(zeros, nullptr);
  EXPECT_EQ(BigBlockMemory::BlocksMapped(), blocks + 1);
  unsigned char none[4096] = {};
  for (std::size_t at = 0; at < 2 * kBig; at += sizeof none)
    ASSERT_EQ(std::memcmp(zeros + at, none, sizeof none), 0) << at;
  SDL_free(zeros);
  EXPECT_EQ(SDL_calloc(SIZE_MAX / 2, 4), nullptr);  // the product overflows
  EXPECT_EQ(BigBlockMemory::BlocksMapped(), blocks);
}

#endif

#ifdef MERGEFORT_ADDRESS_SANITIZER
// The sanitizer build sees the blocks the canvas and the rasters live in: the allocator stays
// out, and 4 KB written past the end of a 1.6 MB block are reported.
TEST(BigBlockMemoryDeathTest, IsOffWhereTheSanitizerWatchesTheBlocks) {
  EXPECT_FALSE(BigBlockMemory::Install());
  EXPECT_DEATH(
      {
        constexpr std::size_t kSize = 1600 * 1000;
        auto* block = static_cast<unsigned char*>(SDL_malloc(kSize));
        std::memset(block + kSize, 1, 4096);
        SDL_free(block);
      },
      "AddressSanitizer");
}
#endif

}  // namespace
}  // namespace mf::frontend
