#include "frontend/turned_picture.hpp"

#include <algorithm>
#include <cmath>

namespace mf::frontend {

namespace {

// a + (b − a) × f for each of the four bytes of two pixels, f in 0..256.
inline Uint32 Lerp(Uint32 a, Uint32 b, Uint32 f) {
  const Uint32 ag = (a >> 8) & 0x00FF00FF, ab = a & 0x00FF00FF;
  const Uint32 bg = (b >> 8) & 0x00FF00FF, bb = b & 0x00FF00FF;
  const Uint32 g = ((ag * (256 - f) + bg * f) >> 8) & 0x00FF00FF;
  const Uint32 r = ((ab * (256 - f) + bb * f) >> 8) & 0x00FF00FF;
  return g << 8 | r;
}

}  // namespace

void TurnedPicture::Set(std::vector<Uint32> pixels, int size) {
  source_ = std::move(pixels);
  size_ = static_cast<int>(source_.size()) == size * size ? size : 0;
  if (size_ == 0) source_.clear();
  turned_.assign(source_.size(), 0);
  texture_.reset();
  valid_ = false;
}

SDL_Texture* TurnedPicture::Turned(SDL_Renderer* renderer, float angleCw, bool& fresh) {
  fresh = false;
  if (size_ == 0) return nullptr;
  if (!texture_) {
    texture_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     size_, size_));
    if (!texture_) return nullptr;
    SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeLinear);
    valid_ = false;
  }
  if (valid_ && angle_ == angleCw) return texture_.get();

  // Each output pixel reads the source where turning it back by the angle lands, in 16.16
  // fixed point, stepping along the row.
  const int n = size_;
  const double a = angleCw * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  const double mid = (n - 1) / 2.0, radius = n / 2.0;
  constexpr double kOne = 65536.0;
  const int du = static_cast<int>(std::lround(c * kOne)),
            dv = static_cast<int>(std::lround(-s * kOne));
  const int limit = (n - 1) << 16;
  for (int y = 0; y < n; ++y) {
    Uint32* out = turned_.data() + static_cast<std::size_t>(y) * n;
    const double dy = y - mid;
    const double half = radius * radius - dy * dy;
    if (half <= 0) {
      std::fill(out, out + n, 0u);
      continue;
    }
    const double span = std::sqrt(half);
    const int x0 = std::max(0, static_cast<int>(std::floor(mid - span))),
              x1 = std::min(n - 1, static_cast<int>(std::ceil(mid + span)));
    std::fill(out, out + x0, 0u);
    std::fill(out + x1 + 1, out + n, 0u);
    const double dx = x0 - mid;
    int u = static_cast<int>(std::lround((dx * c + dy * s + mid) * kOne));
    int v = static_cast<int>(std::lround((-dx * s + dy * c + mid) * kOne));
    for (int x = x0; x <= x1; ++x, u += du, v += dv) {
      if (u < 0 || v < 0 || u >= limit || v >= limit) {
        out[x] = 0;
        continue;
      }
      const int ui = u >> 16, vi = v >> 16;
      const Uint32 fu = (u >> 8) & 0xFF, fv = (v >> 8) & 0xFF;
      const Uint32* p = source_.data() + static_cast<std::size_t>(vi) * n + ui;
      out[x] = Lerp(Lerp(p[0], p[1], fu), Lerp(p[n], p[n + 1], fu), fv);
    }
  }
  SDL_UpdateTexture(texture_.get(), nullptr, turned_.data(), n * 4);
  angle_ = angleCw;
  valid_ = true;
  fresh = true;
  return texture_.get();
}

}  // namespace mf::frontend
