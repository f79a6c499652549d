#pragma once
// Pictures of the game for tests: a scene drawn off screen, kept in memory, and asked what a
// person would notice (is that spot red, is there ink in that box).
//
// Nothing is written to disk while tests pass: encoding every picture as a PNG took more time
// than drawing it. A test that fails writes its pictures as PNG files and names their folder;
// set MERGEFORT_TEST_SHOTS to a folder to keep every picture there as it is taken.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontend/frontend.hpp"
#include "frontend/offscreen_canvas.hpp"
#include "frontend/png_file.hpp"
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
  /// A PNG file read back.
  explicit Picture(const std::filesystem::path& png) {
    if (SDL_Surface* raw = IMG_Load(png.string().c_str())) {
      Keep(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
      SDL_FreeSurface(raw);
    }
  }
  /// A copy of a picture in memory (any pixel format).
  explicit Picture(SDL_Surface* picture) {
    if (picture) Keep(SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0));
  }

  /// The pixels, shared by copies of the picture (nullptr when there are none).
  const std::shared_ptr<SDL_Surface>& surface() const { return owned_; }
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
    const int xa = std::max(0, x0), xb = std::min(width(), x1);
    for (int y = std::max(0, y0); y < std::min(height(), y1) && xa < xb; ++y) {
      all += xb - xa;
      const Uint32* mine = Row(y);
      const Uint32* theirs = y < other.height() ? other.Row(y) : nullptr;
      for (int x = xa; x < xb; ++x) {
        // Most pixels of two pictures of one scene are the same word: only the rest is unpacked.
        if (theirs && x < other.width() && mine[x] == theirs[x]) continue;
        const Rgba a = At(x, y), b = other.At(x, y);
        hit += std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance ||
               std::abs(a.b - b.b) > tolerance;
      }
    }
    return all ? double(hit) / all : 0;
  }

 private:
  const Uint32* Row(int y) const {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) +
                                           y * surface_->pitch);
  }
  void Keep(SDL_Surface* s) {
    owned_.reset(s, SDL_FreeSurface);
    surface_ = s;
  }
  std::shared_ptr<SDL_Surface> owned_;
  SDL_Surface* surface_ = nullptr;  // owned_.get(), read on every pixel
};

/// The folder of $MERGEFORT_TEST_SHOTS, or empty when it is not set.
inline std::filesystem::path KeptShotsFolder() {
  const char* wanted = std::getenv("MERGEFORT_TEST_SHOTS");
  return wanted && *wanted ? std::filesystem::path(wanted) : std::filesystem::path();
}

/// Writes the pictures a test took as PNG files when the test fails, so that it can be looked
/// at; a passing test writes none. Installed once per test program by the first Shoot.
class FailedTestShots : public ::testing::EmptyTestEventListener {
 public:
  static FailedTestShots& Installed() {
    static FailedTestShots* shots = [] {
      auto* listener = new FailedTestShots;  // the listener list owns it from here on
      ::testing::UnitTest::GetInstance()->listeners().Append(listener);
      return listener;
    }();
    return *shots;
  }
  void Add(std::string name, std::shared_ptr<SDL_Surface> picture) {
    taken_.emplace_back(std::move(name), std::move(picture));
  }
  void OnTestEnd(const ::testing::TestInfo& test) override {
    std::vector<std::pair<std::string, std::shared_ptr<SDL_Surface>>> taken;
    taken.swap(taken_);
    if (!test.result()->Failed() || taken.empty()) return;
    std::filesystem::path folder = KeptShotsFolder();
    if (folder.empty()) folder = std::filesystem::temp_directory_path() / "mergefort-failed-shots";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const auto& [name, picture] : taken)
      frontend::WritePng(picture.get(), folder / (name + ".png"));
    std::cout << "The pictures of " << test.test_suite_name() << "." << test.name() << " are in "
              << folder.string() << "\n";
  }

 private:
  std::vector<std::pair<std::string, std::shared_ptr<SDL_Surface>>> taken_;
};

/// Draws the engine's active scene and returns the picture. `name` names its PNG file, written
/// only when the test fails or MERGEFORT_TEST_SHOTS asks for every picture.
inline Picture Shoot(Engine& engine, const std::string& name, const std::string& fontPath = "") {
  EXPECT_TRUE(engine.activeScene()) << name << ": no scene is loaded, so there is nothing to draw";
  frontend::OffscreenCanvas& canvas = frontend::OffscreenCanvas::Shared();
  Picture picture(engine.activeScene() ? canvas.Draw(engine, fontPath) : nullptr);
  EXPECT_EQ(canvas.error(), "") << name;
  EXPECT_TRUE(picture.ok()) << name;
  if (!picture.ok()) return picture;
  if (std::filesystem::path kept = KeptShotsFolder(); !kept.empty()) {
    std::filesystem::create_directories(kept);
    EXPECT_EQ(frontend::WritePng(picture.surface().get(), kept / (name + ".png")), "") << name;
  } else {
    FailedTestShots::Installed().Add(name, picture.surface());
  }
  return picture;
}

/// A scratch folder for a test's files, removed when the test program ends.
inline std::filesystem::path ShotsFolder() {
  struct Folder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("mergefort-shots-" + std::to_string(::getpid()));
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder;
  return folder.path;
}

}  // namespace mf::test
