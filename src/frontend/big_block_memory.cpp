#include "frontend/big_block_memory.hpp"

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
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

struct State {
  std::mutex lock;
  std::array<Block, kMaxBlocks> blocks{};
  std::size_t count = 0;  // entries in use: they are the first `count`
  std::size_t bytes = 0;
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

// Maps `size` bytes at a huge page's boundary (a bit more is mapped and the ends beyond the
// aligned part given back), in whole small pages, or in whole huge pages when the last part is
// long enough to be worth one.
void* MapBig(std::size_t size, std::size_t& mapped) {
  constexpr std::size_t kPage = 4096;
  mapped = RoundUp(size, kPage);
  if (mapped % BigBlockMemory::kHugePage >= BigBlockMemory::kBigBlock)
    mapped = RoundUp(size, BigBlockMemory::kHugePage);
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

// A new big block, registered; nullptr when none could be had (the caller falls back).
void* NewBig(std::size_t size) {
  std::size_t mapped = 0;
  void* block = MapBig(size, mapped);
  if (!block) return nullptr;
  State& s = state();
  std::lock_guard guard(s.lock);
  if (s.count == kMaxBlocks) {
    munmap(block, mapped);
    return nullptr;
  }
  s.blocks[s.count++] = Block{block, size, mapped};
  s.bytes += mapped;
  return block;
}

// Takes `p` out of the registry when it is a big block; false when it is not one of ours.
bool TakeBig(void* p, Block& out) {
  State& s = state();
  std::lock_guard guard(s.lock);
  for (std::size_t i = 0; i < s.count; ++i) {
    if (s.blocks[i].start != p) continue;
    out = s.blocks[i];
    s.blocks[i] = s.blocks[--s.count];
    s.bytes -= out.mapped;
    return true;
  }
  return false;
}

// The block `p` when it is big and ours (nothing taken out).
bool FindBig(void* p, Block& out) {
  State& s = state();
  std::lock_guard guard(s.lock);
  for (std::size_t i = 0; i < s.count; ++i) {
    if (s.blocks[i].start != p) continue;
    out = s.blocks[i];
    return true;
  }
  return false;
}

void* Malloc(std::size_t size) {
  if (size >= BigBlockMemory::kBigBlock)
    if (void* p = NewBig(size)) return p;
  return state().malloc(size);
}

void* Calloc(std::size_t n, std::size_t size) {
  if (size != 0 && n > SIZE_MAX / size) return nullptr;
  if (n * size >= BigBlockMemory::kBigBlock)
    if (void* p = NewBig(n * size)) return p;  // fresh mappings read as zeros
  return state().calloc(n, size);
}

void Free(void* p) {
  if (!p) return;
  if (Block b; TakeBig(p, b)) {
    munmap(b.start, b.mapped);
    return;
  }
  state().free(p);
}

void* Realloc(void* p, std::size_t size) {
  if (!p) return Malloc(size);
  Block b;
  if (!FindBig(p, b)) return state().realloc(p, size);  // a block the old functions made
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
