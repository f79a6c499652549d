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

// Black at half alpha blended over an opaque pixel, as the software renderer blends it.
inline Uint32 HalfDark(Uint32 p) {
  auto dark = [](Uint32 c) { return c - (c * 128 >> 8); };
  return (p & 0xFF000000u) | dark((p >> 16) & 0xFF) << 16 | dark((p >> 8) & 0xFF) << 8 |
         dark(p & 0xFF);
}

}  // namespace

void TurnedPicture::Turn(const Uint32* source, int w, int h, int pitch, double angleCw, Uint32* out,
                         int tw, int th, bool disc, bool smooth) {
  // Each output pixel reads the source where turning it back by the angle lands, in 16.16
  // fixed point, stepping along the row. Source coordinates run from -1 to w so that the
  // picture's outer pixels fade into the transparent ring around it.
  const double a = angleCw * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  const double midX = (tw - 1) / 2.0, midY = (th - 1) / 2.0;
  const double srcX = (w - 1) / 2.0, srcY = (h - 1) / 2.0;
  const double radius = std::min(tw, th) / 2.0;
  constexpr double kOne = 65536.0;
  const int du = static_cast<int>(std::lround(c * kOne)),
            dv = static_cast<int>(std::lround(-s * kOne));
  auto at = [&](int x, int y) -> Uint32 {
    return x < 0 || y < 0 || x >= w || y >= h ? 0u
                                              : source[static_cast<std::size_t>(y) * pitch + x];
  };
  for (int y = 0; y < th; ++y) {
    Uint32* row = out + static_cast<std::size_t>(y) * tw;
    const double dy = y - midY;
    int x0 = 0, x1 = tw - 1;
    if (disc) {
      const double half = radius * radius - dy * dy;
      if (half <= 0) {
        std::fill(row, row + tw, 0u);
        continue;
      }
      const double span = std::sqrt(half);
      x0 = std::max(0, static_cast<int>(std::floor(midX - span)));
      x1 = std::min(tw - 1, static_cast<int>(std::ceil(midX + span)));
      std::fill(row, row + x0, 0u);
      std::fill(row + x1 + 1, row + tw, 0u);
    }
    const double dx = x0 - midX;
    int u = static_cast<int>(std::lround((dx * c + dy * s + srcX) * kOne));
    int v = static_cast<int>(std::lround((-dx * s + dy * c + srcY) * kOne));
    for (int x = x0; x <= x1; ++x, u += du, v += dv) {
      // Arithmetic shifts: -1.5 lands on pixel -2 with 0.5 toward -1.
      const int ui = u >> 16, vi = v >> 16;
      if (ui < -1 || vi < -1 || ui >= w || vi >= h) {
        row[x] = 0;
        continue;
      }
      if (!smooth) {
        const int nu = (u + 0x8000) >> 16, nv = (v + 0x8000) >> 16;
        row[x] = at(nu, nv);
        continue;
      }
      const Uint32 fu = (u >> 8) & 0xFF, fv = (v >> 8) & 0xFF;
      if (ui >= 0 && vi >= 0 && ui + 1 < w && vi + 1 < h) {
        const Uint32* p = source + static_cast<std::size_t>(vi) * pitch + ui;
        row[x] = Lerp(Lerp(p[0], p[1], fu), Lerp(p[pitch], p[pitch + 1], fu), fv);
      } else {
        row[x] = Lerp(Lerp(at(ui, vi), at(ui + 1, vi), fu),
                      Lerp(at(ui, vi + 1), at(ui + 1, vi + 1), fu), fv);
      }
    }
  }
}

void TurnedPicture::Set(std::vector<Uint32> pixels, int size) {
  source_ = std::move(pixels);
  size_ = static_cast<int>(source_.size()) == size * size ? size : 0;
  if (size_ == 0) source_.clear();
  turned_.assign(source_.size(), 0);
  texture_.reset();
  valid_ = false;
}

void TurnedPicture::SetShade(float fromDeg, float toDeg, float radius) {
  shade_ = radius > 0 ? Shade{fromDeg, toDeg, radius} : Shade{};
}

void TurnedPicture::Upload() {
  shown_ = shade_;
  if (shade_.radius <= 0) {
    SDL_UpdateTexture(texture_.get(), nullptr, turned_.data(), size_ * 4);
    return;
  }
  shaded_ = turned_;
  // Inside the sector when clockwise of its first edge and before its second; a sector over
  // half a turn is what is not inside its complement.
  const double from = shade_.fromDeg * M_PI / 180.0, to = shade_.toDeg * M_PI / 180.0;
  const double ax = std::sin(from), ay = -std::cos(from), bx = std::sin(to), by = -std::cos(to);
  const bool wide = std::fmod(std::fmod(shade_.toDeg - shade_.fromDeg, 360.0) + 360.0, 360.0) > 180;
  const double mid = size_ / 2.0, r2 = double(shade_.radius) * shade_.radius;
  for (int y = 0; y < size_; ++y) {
    const double py = y + 0.5 - mid;
    if (py * py > r2) continue;
    const double half = std::sqrt(r2 - py * py);
    const int x0 = std::max(0, static_cast<int>(std::ceil(mid - half - 0.5))),
              x1 = std::min(size_ - 1, static_cast<int>(std::floor(mid + half - 0.5)));
    Uint32* row = shaded_.data() + static_cast<std::size_t>(y) * size_;
    for (int x = x0; x <= x1; ++x) {
      const double px = x + 0.5 - mid;
      const bool afterFirst = ax * py - ay * px >= 0, beforeSecond = px * by - py * bx > 0;
      const bool lit = wide ? (afterFirst || beforeSecond) : (afterFirst && beforeSecond);
      if (lit) continue;
      row[x] = HalfDark(row[x]);
    }
  }
  SDL_UpdateTexture(texture_.get(), nullptr, shaded_.data(), size_ * 4);
}

SDL_Texture* TurnedPicture::Turned(SDL_Renderer* renderer, float angleCw, bool& fresh,
                                   bool alwaysSmooth) {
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
  // While the angle changes, the nearest pixel: a turning picture shows no edges, and a
  // bilinear turn costs three times as much. Once it holds still, bilinearly, once.
  const bool still = valid_ && angle_ == angleCw;
  if (still && smooth_) {
    if (shown_ == shade_) return texture_.get();
    // Only the shade changed: the turned pixels stand.
    Upload();
    fresh = true;
    return texture_.get();
  }
  const bool smooth = !valid_ || still || alwaysSmooth;
  Turn(source_.data(), size_, size_, size_, angleCw, turned_.data(), size_, size_, true, smooth);
  smooth_ = smooth;
  Upload();
  angle_ = angleCw;
  valid_ = true;
  fresh = true;
  return texture_.get();
}

}  // namespace mf::frontend
