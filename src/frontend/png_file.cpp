#include "frontend/png_file.hpp"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "frontend/fast_deflate.hpp"
#include "frontend/sdl_handles.hpp"

namespace mf::frontend {

namespace {

void PutBigEndian(std::vector<unsigned char>& out, uLong v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<unsigned char>(v >> shift));
}

// A chunk: its length, type and data, and the CRC of type and data.
void PutChunk(std::vector<unsigned char>& out, const char type[4], const unsigned char* data,
              std::size_t size) {
  PutBigEndian(out, static_cast<uLong>(size));
  const std::size_t at = out.size();
  out.insert(out.end(), type, type + 4);
  if (size > 0) out.insert(out.end(), data, data + size);
  PutBigEndian(out, crc32(0, out.data() + at, static_cast<uInt>(size + 4)));
}

}  // namespace

std::vector<unsigned char> EncodePng(SDL_Surface* picture, bool dropAlpha) {
  if (!picture || picture->w <= 0 || picture->h <= 0) return {};
  // Pixels as 0xAARRGGBB words (the canvas is so already).
  SurfacePtr converted;
  SDL_Surface* argb = picture;
  if (picture->format->format != SDL_PIXELFORMAT_ARGB8888) {
    converted.reset(SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0));
    argb = converted.get();
  }
  if (!argb || SDL_LockSurface(argb) != 0) return {};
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
  std::vector<unsigned char> filtered(stride * h);
  for (int y = 0; y < h; ++y) {
    const Uint32* in = row(y);
    unsigned char* out = filtered.data() + stride * y;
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

  const std::vector<unsigned char> packed = FastDeflate(filtered.data(), filtered.size(), stride);

  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> header;
  PutBigEndian(header, static_cast<uLong>(w));
  PutBigEndian(header, static_cast<uLong>(h));
  // 8 bits a channel, RGB (2) or RGBA (6), deflate, filters per row, not interlaced.
  for (unsigned char b : {8, opaque ? 2 : 6, 0, 0, 0}) header.push_back(b);
  PutChunk(png, "IHDR", header.data(), header.size());
  PutChunk(png, "IDAT", packed.data(), packed.size());
  PutChunk(png, "IEND", nullptr, 0);
  return png;
}

std::string WritePng(SDL_Surface* picture, const std::filesystem::path& file, bool dropAlpha) {
  const std::vector<unsigned char> png = EncodePng(picture, dropAlpha);
  if (png.empty()) return std::string("the picture could not be encoded: ") + SDL_GetError();
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(file.string().c_str(), "wb"),
                                                      &std::fclose);
  if (!out) return std::strerror(errno);
  if (std::fwrite(png.data(), 1, png.size(), out.get()) != png.size()) return std::strerror(errno);
  if (std::fclose(out.release()) != 0) return std::strerror(errno);
  return "";
}

}  // namespace mf::frontend
