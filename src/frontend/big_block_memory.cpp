#include "frontend/big_block_memory.hpp"

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>

#if MERGEFORT_BIG_BLOCKS
#include <pthread.h>
#include <sys/mman.h>
#define MERGEFORT_HUGE_PAGES 1
#endif

namespace mf::frontend {

#ifdef MERGEFORT_HUGE_PAGES
namespace {

// A big block: where it starts, what was asked for and what is mapped.
struct Block {
  void* start = nullptr;
  std::size_t asked = 0;
  std::size_t mapped = 0;
};

// A game holds a few dozen big blocks at most (backdrops, the canvas, the wheel's face); a
// block that finds no free entry goes to the functions SDL had, so nothing is lost but the
// pages.
constexpr std::size_t kMaxBlocks = 256;
// Freed blocks kept for the next ones of about their size: a raster freed once its tinted or
// stretched copy is made is followed by the next raster, and fresh memory costs its zeroing.
// Few and small enough that the game's memory hardly grows.
constexpr std::size_t kMaxSpares = 3;
constexpr std::size_t kMaxSpareBytes = std::size_t{8} << 20;

struct State {
  std::mutex lock;
  std::array<Block, kMaxBlocks> blocks{};
  std::size_t count = 0;  // entries in use: they are the first `count`
  std::size_t bytes = 0;
  std::array<Block, kMaxSpares> spares{};  // the oldest first
  std::size_t spareCount = 0;
  std::size_t spareBytes = 0;
  SDL_malloc_func malloc = nullptr;
  SDL_calloc_func calloc = nullptr;
  SDL_realloc_func realloc = nullptr;
  SDL_free_func free = nullptr;
  bool installed = false;
};

State& state() {
  static State s;
  return s;
}

std::size_t RoundUp(std::size_t n, std::size_t to) {
  return (n + to - 1) / to * to;
}

// What a block of `size` bytes maps: whole small pages, or whole huge pages when the last part
// is long enough to be worth one.
std::size_t MappedSize(std::size_t size) {
  constexpr std::size_t kPage = 4096;
  const std::size_t mapped = RoundUp(size, kPage);
  if (mapped % BigBlockMemory::kHugePage >= BigBlockMemory::kBigBlock)
    return RoundUp(size, BigBlockMemory::kHugePage);
  return mapped;
}

// Maps `mapped` bytes at a huge page's boundary: a bit more is mapped and the ends beyond the
// aligned part given back.
void* MapBig(std::size_t mapped) {
  const std::size_t span = mapped + BigBlockMemory::kHugePage;
  void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto base = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = RoundUp(base, BigBlockMemory::kHugePage);
  if (aligned > base) munmap(raw, aligned - base);
  if (const std::uintptr_t end = aligned + mapped; end < base + span)
    munmap(reinterpret_cast<void*>(end), base + span - end);
  void* block = reinterpret_cast<void*>(aligned);
  madvise(block, mapped, MADV_HUGEPAGE);  // a kernel without them maps small pages: no matter
  return block;
}

// A spare block of `mapped` bytes or up to half a huge page more, taken out of the spares;
// nullptr when there is none. Called with the lock held.
void* TakeSpare(State& s, std::size_t& mapped) {
  std::size_t best = kMaxSpares;
  for (std::size_t i = 0; i < s.spareCount; ++i) {
    const std::size_t m = s.spares[i].mapped;
    if (m >= mapped && m <= mapped + BigBlockMemory::kHugePage / 2 &&
        (best == kMaxSpares || m < s.spares[best].mapped))
      best = i;
  }
  if (best == kMaxSpares) return nullptr;
  const Block spare = s.spares[best];
  for (std::size_t i = best + 1; i < s.spareCount; ++i) s.spares[i - 1] = s.spares[i];
  --s.spareCount;
  s.spareBytes -= spare.mapped;
  mapped = spare.mapped;
  return spare.start;
}

// A big block, registered: a spare one (`fresh` false: it holds what it held) or a new mapping;
// nullptr when none could be had (the caller falls back).
void* NewBig(std::size_t size, bool& fresh) {
  State& s = state();
  std::size_t mapped = MappedSize(size);
  void* block = nullptr;
  {
    std::lock_guard guard(s.lock);
    if (s.count == kMaxBlocks) return nullptr;
    block = TakeSpare(s, mapped);
  }
  fresh = !block;
  if (!block && !(block = MapBig(mapped))) return nullptr;
  std::lock_guard guard(s.lock);
  if (s.count == kMaxBlocks) {
    munmap(block, mapped);
    return nullptr;
  }
  s.blocks[s.count++] = Block{block, size, mapped};
  s.bytes += mapped;
  return block;
}

// Keeps a freed block as a spare, giving back the oldest spares beyond the limits.
void KeepSpare(const Block& b) {
  State& s = state();
  std::lock_guard guard(s.lock);
  if (b.mapped > kMaxSpareBytes) {
    munmap(b.start, b.mapped);
    return;
  }
  while (s.spareCount == kMaxSpares || s.spareBytes + b.mapped > kMaxSpareBytes) {
    munmap(s.spares[0].start, s.spares[0].mapped);
    s.spareBytes -= s.spares[0].mapped;
    for (std::size_t i = 1; i < s.spareCount; ++i) s.spares[i - 1] = s.spares[i];
    --s.spareCount;
  }
  s.spares[s.spareCount++] = b;
  s.spareBytes += b.mapped;
}

// The block `p` when it is big and ours, false when it is not one of ours; `take` takes it out
// of the registry.
bool LookUpBig(void* p, Block& out, bool take) {
  State& s = state();
  std::lock_guard guard(s.lock);
  for (std::size_t i = 0; i < s.count; ++i) {
    if (s.blocks[i].start != p) continue;
    out = s.blocks[i];
    if (take) {
      s.blocks[i] = s.blocks[--s.count];
      s.bytes -= out.mapped;
    }
    return true;
  }
  return false;
}

void* Malloc(std::size_t size) {
  bool fresh = false;
  if (size >= BigBlockMemory::kBigBlock)
    if (void* p = NewBig(size, fresh)) return p;
  return state().malloc(size);
}

void* Calloc(std::size_t n, std::size_t size) {
  if (size != 0 && n > SIZE_MAX / size) return nullptr;
  bool fresh = false;
  if (n * size >= BigBlockMemory::kBigBlock) {
    if (void* p = NewBig(n * size, fresh)) {
      if (!fresh) std::memset(p, 0, n * size);  // a fresh mapping reads as zeros already
      return p;
    }
  }
  return state().calloc(n, size);
}

void Free(void* p) {
  if (!p) return;
  if (Block b; LookUpBig(p, b, true)) {
    KeepSpare(b);
    return;
  }
  state().free(p);
}

void* Realloc(void* p, std::size_t size) {
  if (!p) return Malloc(size);
  Block b;
  if (!LookUpBig(p, b, false)) return state().realloc(p, size);  // a block the old functions made
  if (size <= b.mapped && size >= BigBlockMemory::kBigBlock) {
    std::lock_guard guard(state().lock);
    for (std::size_t i = 0; i < state().count; ++i)
      if (state().blocks[i].start == p) state().blocks[i].asked = size;
    return p;
  }
  void* moved = Malloc(size);
  if (!moved) return nullptr;  // the old block stays, as realloc leaves it
  std::memcpy(moved, p, b.asked < size ? b.asked : size);
  Free(p);
  return moved;
}

}  // namespace

bool BigBlockMemory::Install() {
  State& s = state();
  std::lock_guard guard(s.lock);
  if (s.installed) return true;
  SDL_GetMemoryFunctions(&s.malloc, &s.calloc, &s.realloc, &s.free);
  if (SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free) != 0) return false;
  // Art is rasterised in forked children (contained_raster.hpp), whose SDL allocations come
  // here: the lock is held across a fork so that no child starts with it taken for good.
  pthread_atfork([] { state().lock.lock(); }, [] { state().lock.unlock(); },
                 [] { state().lock.unlock(); });
  s.installed = true;
  return true;
}

std::size_t BigBlockMemory::BlocksMapped() {
  std::lock_guard guard(state().lock);
  return state().count;
}

std::size_t BigBlockMemory::BytesMapped() {
  std::lock_guard guard(state().lock);
  return state().bytes;
}

#else

bool BigBlockMemory::Install() {
  return false;
}
std::size_t BigBlockMemory::BlocksMapped() {
  return 0;
}
std::size_t BigBlockMemory::BytesMapped() {
  return 0;
}

#endif

}  // namespace mf::frontend
