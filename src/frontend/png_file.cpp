#include "frontend/png_file.hpp"

#include <libdeflate.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "frontend/sdl_handles.hpp"

namespace mf::frontend {

namespace {

// A buffer from SDL_malloc, left unset, so only the pages that are written are faulted in.
struct SdlFree {
  void operator()(unsigned char* p) const { SDL_free(p); }
};
using Bytes = std::unique_ptr<unsigned char, SdlFree>;

// libdeflate's level, chosen by bench/frontend_deflate_bench: on a screenshot's rows level 1 is
// slower and its files larger, and levels 3 and 4 save 3 to 6 % of the file for 0.2 to 0.5 ms.
constexpr int kLevel = 2;

struct FreeCompressor {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

Bytes NewBytes(std::size_t size) {
  return Bytes(static_cast<unsigned char*>(SDL_malloc(size)));
}

unsigned char* PutBigEndian(unsigned char* out, uLong v) {
  for (int shift = 24; shift >= 0; shift -= 8) *out++ = static_cast<unsigned char>(v >> shift);
  return out;
}

// A chunk's length and type at `at`; its data follow, `size` bytes, already there. Writes the
// CRC of type and data after them and returns where the next chunk starts.
unsigned char* CloseChunk(unsigned char* at, const char type[4], std::size_t size) {
  at = PutBigEndian(at, static_cast<uLong>(size));
  std::memcpy(at, type, 4);
  const uLong crc = crc32(0, at, static_cast<uInt>(size + 4));
  return PutBigEndian(at + 4 + size, crc);
}

// The PNG file of `picture` in one buffer laid out for it, and its length; nullptr when the
// picture cannot be read.
Bytes Encode(SDL_Surface* picture, bool dropAlpha, std::size_t& length) {
  length = 0;
  if (!picture || picture->w <= 0 || picture->h <= 0) return nullptr;
  // Pixels as 0xAARRGGBB words (the canvas is so already).
  SurfacePtr converted;
  SDL_Surface* argb = picture;
  if (picture->format->format != SDL_PIXELFORMAT_ARGB8888) {
    converted.reset(SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0));
    argb = converted.get();
  }
  if (!argb || SDL_LockSurface(argb) != 0) return nullptr;
  const int w = argb->w, h = argb->h;
  auto row = [&](int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                           static_cast<std::size_t>(y) * argb->pitch);
  };
  bool opaque = true;
  for (int y = 0; y < h && opaque && !dropAlpha; ++y) {
    Uint32 all = 0xFF000000u;
    for (int x = 0; x < w; ++x) all &= row(y)[x];
    opaque = (all & 0xFF000000u) == 0xFF000000u;
  }
  const int channels = opaque ? 3 : 4;
  const std::size_t stride = static_cast<std::size_t>(w) * channels + 1;  // the filter byte first
  Bytes filtered = NewBytes(stride * h);
  if (!filtered) {
    SDL_UnlockSurface(argb);
    return nullptr;
  }
  for (int y = 0; y < h; ++y) {
    const Uint32* in = row(y);
    unsigned char* out = filtered.get() + stride * y;
    *out++ = 1;  // Sub: each byte minus the same byte of the pixel to its left
    Uint32 left = 0;
    for (int x = 0; x < w; ++x) {
      const Uint32 p = in[x];
      *out++ = static_cast<unsigned char>((p >> 16) - (left >> 16));
      *out++ = static_cast<unsigned char>((p >> 8) - (left >> 8));
      *out++ = static_cast<unsigned char>(p - left);
      if (channels == 4) *out++ = static_cast<unsigned char>((p >> 24) - (left >> 24));
      left = p;
    }
  }
  SDL_UnlockSurface(argb);

  // The signature, IHDR (13 bytes of data), IDAT with the stream deflated straight into it,
  // IEND: each chunk 12 bytes besides its data.
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor(
      libdeflate_alloc_compressor(kLevel));
  if (!compressor) return nullptr;
  const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), stride * h);
  Bytes png = NewBytes(8 + (12 + 13) + 12 + bound + 12);
  if (!png) return nullptr;
  unsigned char* at = png.get();
  std::memcpy(at, kSignature, 8);
  at += 8;
  unsigned char* data = PutBigEndian(PutBigEndian(at + 8, static_cast<uLong>(w)), h);
  // 8 bits a channel, RGB (2) or RGBA (6), deflate, filters per row, not interlaced.
  for (unsigned char b : {8, opaque ? 2 : 6, 0, 0, 0}) *data++ = b;
  at = CloseChunk(at, "IHDR", 13);
  const std::size_t packed =
      libdeflate_zlib_compress(compressor.get(), filtered.get(), stride * h, at + 8, bound);
  if (packed == 0) return nullptr;
  filtered.reset();
  at = CloseChunk(at, "IDAT", packed);
  at = CloseChunk(at, "IEND", 0);
  length = static_cast<std::size_t>(at - png.get());
  return png;
}

}  // namespace

std::string WritePng(SDL_Surface* picture, const std::filesystem::path& file, bool dropAlpha) {
  std::size_t length = 0;
  const Bytes png = Encode(picture, dropAlpha, length);
  if (!png) return std::string("the picture could not be encoded: ") + SDL_GetError();
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(file.string().c_str(), "wb"),
                                                      &std::fclose);
  if (!out) return std::strerror(errno);
  if (std::fwrite(png.get(), 1, length, out.get()) != length) return std::strerror(errno);
  if (std::fclose(out.release()) != 0) return std::strerror(errno);
  return "";
}

}  // namespace mf::frontend
