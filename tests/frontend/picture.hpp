#pragma once
// Pictures of the game for tests: a scene drawn off screen to a PNG, read back, and asked what
// a person would notice (is that spot red, is there ink in that box).
//
// Set MERGEFORT_TEST_SHOTS to a folder to keep the pictures for looking at.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "frontend/frontend.hpp"
#include "platform/engine.hpp"

namespace mf::test {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
  int brightness() const { return (r + g + b) / 3; }
  int saturation() const { return std::max({r, g, b}) - std::min({r, g, b}); }
  bool reddish() const { return r > 150 && g < 100 && b < 100; }
};

class Picture {
 public:
  explicit Picture(const std::filesystem::path& png) {
    if (SDL_Surface* raw = IMG_Load(png.string().c_str())) {
      surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(raw);
    }
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  Picture(Picture&& o) noexcept : surface_(o.surface_) { o.surface_ = nullptr; }
  ~Picture() {
    if (surface_) SDL_FreeSurface(surface_);
  }

  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }

  Rgba At(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {};
    const Uint32 p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) +
                                                     y * surface_->pitch)[x];
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF), int(p >> 24)};
  }
  /// The share of pixels of the box [x0, x1) × [y0, y1) for which `test` holds.
  double Share(int x0, int y0, int x1, int y1, const std::function<bool(Rgba)>& test) const {
    long hit = 0, all = 0;
    for (int y = std::max(0, y0); y < std::min(height(), y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(width(), x1); ++x) {
        ++all;
        hit += test(At(x, y));
      }
    }
    return all ? double(hit) / all : 0;
  }
  Rgba Mean(int x0, int y0, int x1, int y1) const {
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = std::max(0, y0); y < std::min(height(), y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(width(), x1); ++x) {
        Rgba c = At(x, y);
        r += c.r, g += c.g, b += c.b, ++n;
      }
    }
    return n ? Rgba{int(r / n), int(g / n), int(b / n), 255} : Rgba{};
  }
  /// The share of pixels in the box that differ from `other` by more than `tolerance` on a channel.
  double Differs(const Picture& other, int x0, int y0, int x1, int y1, int tolerance = 24) const {
    long hit = 0, all = 0;
    for (int y = std::max(0, y0); y < std::min(height(), y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(width(), x1); ++x) {
        const Rgba a = At(x, y), b = other.At(x, y);
        ++all;
        hit += std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance ||
               std::abs(a.b - b.b) > tolerance;
      }
    }
    return all ? double(hit) / all : 0;
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

/// Where a test's pictures go: $MERGEFORT_TEST_SHOTS when set (kept), else a temporary folder
/// removed when the test program ends.
inline std::filesystem::path ShotsFolder() {
  struct Folder {
    std::filesystem::path path;
    bool keep = false;
    Folder() {
      const char* wanted = std::getenv("MERGEFORT_TEST_SHOTS");
      keep = wanted && *wanted;
      path = keep ? std::filesystem::path(wanted)
                  : std::filesystem::temp_directory_path() /
                        ("mergefort-shots-" + std::to_string(::getpid()));
      std::filesystem::create_directories(path);
    }
    ~Folder() {
      std::error_code ec;
      if (!keep) std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder;
  return folder.path;
}

/// Draws the engine's active scene to `<ShotsFolder>/<name>.png` and reads it back.
inline Picture Shoot(Engine& engine, const std::string& name, const std::string& fontPath = "") {
  const std::filesystem::path file = ShotsFolder() / (name + ".png");
  const std::string error = frontend::SaveScreenshot(engine, file, fontPath);
  EXPECT_EQ(error, "") << name;
  Picture picture(file);
  EXPECT_TRUE(picture.ok()) << file;
  return picture;
}

}  // namespace mf::test
