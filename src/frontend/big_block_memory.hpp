#pragma once
// BigBlockMemory: SDL's allocations, with the big blocks mapped on their own.
//
// Every surface SDL makes (the SVG library's rasters, the software renderer's textures, the
// off-screen canvas) takes its pixels from SDL_malloc. Through libc each such block is fresh
// memory faulted in 4 KB at a time: a cold screenshot faulted in about 8,000 pages, a quarter
// of its time. Once installed, a block of kBigBlock bytes or more is mapped by itself at a
// 2 MB boundary with transparent huge pages asked for (madvise(MADV_HUGEPAGE)), so the kernel
// faults it in 2 MB at a time. The last three freed (8 MB at most) are kept for the next
// blocks of about their size, which then skip the kernel's zeroing; older ones are unmapped. A
// block's last part past its whole huge pages is rounded up to one more when it is kBigBlock or
// longer (a 720 × 640 backdrop: 1.8 MB in one huge page), else left to small pages, so no block
// holds more than half a megabyte it did not ask for. Every other block, and any block made before
// the install, stays with the functions SDL had (a small block grown big too: it cannot be told
// from one made before). Where there are no such pages (not Linux, the browser) Install does
// nothing, and in a build with AddressSanitizer neither: its checks see only the blocks malloc
// hands out, so an overrun of a block mapped here (a canvas, a raster, the PNG buffer) would go
// unreported.
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define MERGEFORT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MERGEFORT_ADDRESS_SANITIZER 1
#endif
#endif

/// 1 where Install maps big blocks, 0 where it does nothing.
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && !defined(MERGEFORT_ADDRESS_SANITIZER)
#define MERGEFORT_BIG_BLOCKS 1
#else
#define MERGEFORT_BIG_BLOCKS 0
#endif

namespace mf::frontend {

class BigBlockMemory {
 public:
  /// What a big block is aligned to: one transparent huge page.
  static constexpr std::size_t kHugePage = std::size_t{2} << 20;
  /// Blocks this size or larger are mapped on their own; so long a last part is rounded up.
  static constexpr std::size_t kBigBlock = kHugePage / 4 * 3;

  /// Routes SDL's allocations through here; safe to call more than once and at any time, also
  /// after SDL has allocated (the blocks it has keep going to the functions that made them).
  /// Returns false when it could not (no huge pages here, or SDL refused).
  static bool Install();

  /// The big blocks in use now (not the spares), and their bytes mapped.
  static std::size_t BlocksMapped();
  static std::size_t BytesMapped();
};

}  // namespace mf::frontend
