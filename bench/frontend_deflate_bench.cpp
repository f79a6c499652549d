// The screenshot's compression: libdeflate at the levels near the one the PNG writer uses
// (png_file.cpp's kLevel) against zlib's fastest level, on the same bytes: the rows of a drawn
// "Game" picture, each filtered by its left neighbour as the PNG writer filters them. Two pictures:
// the countdown and a wave under way (seed 3, a turret bought, 9 s played, as the README's example
// picture).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "content/game_content.hpp"
#include "frontend/offscreen_canvas.hpp"
#include "platform/engine.hpp"
#include "platform/pointer_gesture.hpp"
#include "platform/tap_target.hpp"

namespace {

using namespace mf;

// The picture's rows as the PNG writer hands them to the deflate: a filter byte, then RGB, each
// byte minus the same byte of the pixel to its left.
std::vector<unsigned char> FilteredRows(SDL_Surface* argb, std::size_t& stride) {
  const int w = argb->w, h = argb->h;
  stride = static_cast<std::size_t>(w) * 3 + 1;
  std::vector<unsigned char> rows(stride * h);
  SDL_LockSurface(argb);
  for (int y = 0; y < h; ++y) {
    const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                     static_cast<std::size_t>(y) * argb->pitch);
    unsigned char* out = rows.data() + stride * y;
    *out++ = 1;
    Uint32 left = 0;
    for (int x = 0; x < w; ++x) {
      const Uint32 p = in[x];
      *out++ = static_cast<unsigned char>((p >> 16) - (left >> 16));
      *out++ = static_cast<unsigned char>((p >> 8) - (left >> 8));
      *out++ = static_cast<unsigned char>(p - left);
      left = p;
    }
  }
  SDL_UnlockSurface(argb);
  return rows;
}

struct Picture {
  std::vector<unsigned char> rows;
  std::size_t stride = 0;
};

// `midWave`: a turret bought and 9 s played; else the countdown's first frames.
const Picture& GamePicture(bool midWave) {
  static Picture pictures[2];
  Picture& p = pictures[midWave];
  if (!p.rows.empty()) return p;
  Engine engine(Prefs::InMemory(), 3);
  engine.log.echo = false;
  content::RegisterGame(engine);
  engine.scenes().LoadScene("Game");
  for (int i = 0; i < 10; ++i) engine.Tick(1.0 / 60);
  if (midWave) {
    Scene& scene = *engine.activeScene();
    if (GameObject* buy = FindTapTarget(scene, "BuyButton")) {
      PointerGesture tap = PointerGesture::Tap(*TapPointOf(scene, *buy));
      while (!tap.done()) {
        tap.FeedNext(engine.input);
        engine.Tick(1.0 / 60);
      }
    }
    for (int i = 0; i < 9 * 60; ++i) engine.Tick(1.0 / 60);
  }
  SDL_Surface* drawn = frontend::OffscreenCanvas::Shared().Draw(engine);
  if (!drawn) return p;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
  p.rows = FilteredRows(argb, p.stride);
  SDL_FreeSurface(argb);
  return p;
}

// Arguments: the picture (0 the countdown, 1 mid-wave) and libdeflate's level.
void BM_Libdeflate(benchmark::State& state) {
  const Picture& p = GamePicture(state.range(0) != 0);
  if (p.rows.empty()) return state.SkipWithError("no picture");
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(static_cast<int>(state.range(1)));
  std::vector<unsigned char> out(libdeflate_zlib_compress_bound(compressor, p.rows.size()));
  std::size_t length = 0;
  for (auto _ : state) {
    length =
        libdeflate_zlib_compress(compressor, p.rows.data(), p.rows.size(), out.data(), out.size());
    benchmark::DoNotOptimize(length);
  }
  libdeflate_free_compressor(compressor);
  state.counters["KB"] = static_cast<double>(length) / 1024;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * p.rows.size()));
}
BENCHMARK(BM_Libdeflate)->ArgsProduct({{0, 1}, {1, 2, 3, 4, 6}})->Unit(benchmark::kMillisecond);

void BM_ZlibLevel1(benchmark::State& state) {
  const Picture& p = GamePicture(state.range(0) != 0);
  if (p.rows.empty()) return state.SkipWithError("no picture");
  std::vector<unsigned char> out(compressBound(static_cast<uLong>(p.rows.size())));
  uLongf length = 0;
  for (auto _ : state) {
    length = static_cast<uLongf>(out.size());
    compress2(out.data(), &length, p.rows.data(), static_cast<uLong>(p.rows.size()), 1);
    benchmark::DoNotOptimize(length);
  }
  state.counters["KB"] = static_cast<double>(length) / 1024;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * p.rows.size()));
}
BENCHMARK(BM_ZlibLevel1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
