// The art cannot take the game down: every shipped picture draws, and damaged art (cut short,
// scribbled over, numbers out of any range, paths and dashes no frame could draw) is a
// placeholder and a log line, never a crash or a frozen frame.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "frontend/art_check.hpp"
#include "frontend/asset_locator.hpp"
#include "frontend/contained_raster.hpp"
#include "frontend/raster_cache_scope.hpp"
#include "frontend/scene_renderer.hpp"
#include "frontend/sdl_handles.hpp"
#include "frontend/sprite_textures.hpp"
#include "platform/sanitizer.hpp"
#include "support/game_fixture.hpp"

namespace mf::test {
namespace {

namespace fs = std::filesystem;

// A software renderer over a canvas-sized picture in memory.
struct Canvas {
  frontend::SurfacePtr surface{
      SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888)};
  frontend::RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};

  // The share of the box [0, w) × [0, h) that is not fully transparent.
  double Ink(int w, int h) {
    SDL_RenderFlush(renderer.get());
    long inked = 0;
    for (int y = 0; y < h; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                        y * surface->pitch);
      for (int x = 0; x < w; ++x) inked += (row[x] >> 24) != 0;
    }
    return double(inked) / (w * h);
  }
};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(ShippedArt, EveryPictureDrawsAndPassesTheChecks) {
  const fs::path folder = frontend::FindAssetsFolder();
  ASSERT_FALSE(folder.empty());
  Canvas canvas;
  ASSERT_TRUE(canvas.renderer);
  Log log;
  log.echo = false;
  frontend::SpriteTextures textures(canvas.renderer.get(), folder);
  textures.SetLog(&log);
  int drawn = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".svg") continue;
    const std::string name = entry.path().stem().string();
    const std::string svg = ReadAll(entry.path());
    EXPECT_LE(svg.size(), frontend::kMaxArtBytes / 4) << name << ": keep art well under the limit";
    EXPECT_EQ(frontend::ArtProblem(svg, textures.ArtSize(name)), "") << name;
    const frontend::SpriteTexture tex = textures.Get(name, 128, 128);
    ASSERT_NE(tex.texture, nullptr) << name;
    SDL_SetRenderDrawColor(canvas.renderer.get(), 0, 0, 0, 0);
    SDL_SetRenderDrawBlendMode(canvas.renderer.get(), SDL_BLENDMODE_NONE);
    SDL_RenderClear(canvas.renderer.get());
    const SDL_Rect dst{0, 0, tex.width, tex.height};
    SDL_RenderCopy(canvas.renderer.get(), tex.texture, nullptr, &dst);
    EXPECT_GT(canvas.Ink(tex.width, tex.height), 0.02) << name << " rasterised to nothing";
    ++drawn;
  }
  EXPECT_GT(drawn, 40);
  for (const Log::Line& line : log.lines()) ADD_FAILURE() << line.text;
}

TEST(ArtCheck, RefusesWhatTheSvgLibraryCannotSurvive) {
  const Vector2 size{128, 128};
  auto svg = [](const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 128 128\">" + body + "</svg>";
  };
  struct Case {
    std::string body;
    bool refused;
  } cases[] = {
      {"<rect x=\"4.5\" y=\".5\" width=\"120\" height=\"1e2\" fill=\"#1e4000\"/>", false},
      {"<path d=\"M-2000-1.5e3L64,64Z\" opacity=\"0.000001\"/>", false},  // tiny is harmless
      {"<path d=\"M0 0L1e-400 3\"/>", false},
      {"<circle r=\"10\" stroke-dasharray=\"4 2\"/>", false},
      {"<circle r=\"10\" style=\"stroke-dasharray:0\"/>", false},  // no dashes at all
      {"<radialGradient id=\"g\" r=\"1e400\"/>", true},
      {"<rect width=\"1e38\" height=\"10\"/>", true},
      {"<rect width=\"10\" height=\"-1000001\"/>", true},
      {"<path d=\"M0 0L" + std::string(400, '9') + " 0\"/>", true},
      {"<circle r=\"10\" stroke-dasharray=\"0.00001 0.00001\"/>", true},
      {"<circle r=\"10\" style=\"fill:red;stroke-dasharray: .001\"/>", true},
      {"<path d=\"M0 0" +
           [] {
             std::string p;
             for (int i = 0; i < 6000; ++i) p += "L1 2";
             return p;
           }() +
           "\"/>",
       true},
      {"<!--" + std::string(frontend::kMaxArtBytes, ' ') + "-->", true},
      // The library reads past a gradient's single stop; none, or two, are fine. A stop joins
      // the gradient begun last, as the library reads it, and a tag ends at the first '>'.
      {"<linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#f00\"/></linearGradient>", true},
      {"<radialGradient id=\"g\"><stop offset=\"0\"/></radialGradient>", true},
      {"<linearGradient id=\"g\"/>", false},
      {"<linearGradient id=\"g\"><stop offset=\"0\"/><stop offset=\"1\"/></linearGradient>", false},
      {"<linearGradient id=\"g\"><stop offset=\"0\"/></linearGradient><stop offset=\"1\"/>", false},
      {"<linearGradient id=\"g\"><stop/><!-- <stop/> --></linearGradient>", true},
      {"<linearGradient id=\"g\"><stop/><!-- a > b <stop/> --></linearGradient>", false},
      {"<linearGradient id=\"g\"><stop/>=stop offset=\"1\"/></linearGradient>", true},
  };
  for (const Case& c : cases) {
    const std::string why = frontend::ArtProblem(svg(c.body), size);
    EXPECT_EQ(!why.empty(), c.refused) << c.body.substr(0, 80) << ": " << why;
  }
  // A damaged size: a sliver, a speck.
  EXPECT_EQ(frontend::ArtProblem(svg(""), {256, 96}), "");
  EXPECT_NE(frontend::ArtProblem(svg(""), {12, 128}), "");
  EXPECT_NE(frontend::ArtProblem(svg(""), {0.01f, 0.01f}), "");
}

// --- damaged art folders ---

// One kind of damage done to a copy of the art: every file of the folder is touched.
enum class Damage { Truncated, RandomBytes, BadNumbers, HugePaths, FineDashes, Oversized, Odd };

std::string Damaged(std::string svg, Damage damage, std::mt19937& rnd) {
  auto at = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n)(rnd); };
  switch (damage) {
    case Damage::Truncated:
      return svg.substr(0, at(svg.size()));
    case Damage::RandomBytes:
      for (int i = 0; i < 40; ++i) svg[at(svg.size() - 1)] = static_cast<char>(rnd());
      return svg;
    case Damage::BadNumbers: {
      const char* bad[] = {"1e400", "nan", "inf", "1e38", "-1e38", "-inf", "1e-400", "3e9"};
      for (int i = 0; i < 6; ++i) {
        const std::size_t digit = svg.find_first_of("0123456789", at(svg.size() - 1));
        if (digit != std::string::npos) svg.insert(digit, bad[rnd() % std::size(bad)]);
      }
      return svg;
    }
    case Damage::HugePaths: {
      std::string path = "<path fill=\"red\" stroke=\"blue\" stroke-width=\"3\" d=\"M0 0";
      const std::size_t length = 40 * 1024 + at(160 * 1024);
      while (path.size() < length)
        path += " L" + std::to_string(rnd() % 900000) + " " + std::to_string(rnd() % 900000);
      svg.insert(svg.find('>', svg.find("<svg")) + 1, path + "\"/>");
      return svg;
    }
    case Damage::FineDashes:
      svg.insert(svg.find('>', svg.find("<svg")) + 1,
                 "<g stroke=\"red\" stroke-width=\"2\" stroke-dasharray=\"0.0001\">"
                 "<path d=\"M0 0 L900000 900000 L0 900000 Z\"/></g>");
      return svg;
    case Damage::Oversized:
      return svg + std::string(frontend::kMaxArtBytes, '\n');
    case Damage::Odd:
      return {};
  }
  return svg;
}

class DamagedArt : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedArt, AGameFrameDrawsWithoutACrashOrASlowFrame) {
  RasterCacheScope cold;  // the first frames are timed as a first run draws them
  const fs::path source = frontend::FindAssetsFolder();
  ASSERT_FALSE(source.empty());
  TempDir copy;
  std::mt19937 rnd(static_cast<unsigned>(GetParam()) + 1);
  for (const auto& entry : fs::directory_iterator(source)) {
    const fs::path to = copy.path() / entry.path().filename();
    if (entry.path().extension() != ".svg") {
      fs::copy(entry.path(), to);
      continue;
    }
    if (GetParam() == Damage::Odd) {
      // Things that are no file: a folder, a device, a loop of links.
      switch (rnd() % 3) {
        case 0:
          fs::create_directory(to);
          break;
        case 1:
          fs::create_symlink("/dev/zero", to);
          break;
        default:
          fs::create_symlink(to, to);
          break;
      }
      continue;
    }
    std::ofstream(to, std::ios::binary) << Damaged(ReadAll(entry.path()), GetParam(), rnd);
  }

  // The first frame rasterises every picture cold: with the shipped art alone that takes tens
  // of milliseconds (the two backdrops), so damage may add at most 100 ms to it; every later
  // frame is under 100 ms. A damaged first frame under 100 ms is within that whatever the
  // shipped art takes, so the shipped art is timed only when it is not. A try that misses is
  // tried once more (both folders, the better of two each), so that another program's burst on
  // a shared machine is not taken for the art's.
  struct Times {
    double first = 0, later = 0;
  };
  auto frameTimes = [](const fs::path& folder) {
    GameFixture game;
    game.Step(2);
    Canvas canvas;
    frontend::SceneRenderer renderer(canvas.renderer.get(), folder, "", &game.log());
    Times t;
    for (int frame = 0; frame < 3; ++frame) {
      const auto start = std::chrono::steady_clock::now();
      renderer.Draw(game.scene());
      SDL_RenderFlush(canvas.renderer.get());
      const double took =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      (frame == 0 ? t.first : t.later) = std::max(frame == 0 ? t.first : t.later, took);
      game.Step();
    }
    return t;
  };
  // The sanitizer build runs every frame several times slower, the allowance with it: a
  // truncated backdrop is drawn whole by the SVG library (no plain ground taken off it), which
  // alone costs it about 100 ms there.
  const double allowance = kAddressSanitized ? 0.400 : 0.100;
  auto within = [&](const Times& damaged, const Times& shipped) {
    return damaged.first < shipped.first + allowance && damaged.later < 0.100;
  };
  Times damaged = frameTimes(copy.path());
  Times shipped;
  if (!within(damaged, shipped)) shipped = frameTimes(source);
  if (!within(damaged, shipped)) {
    const Times again = frameTimes(copy.path()), shippedAgain = frameTimes(source);
    damaged = {std::min(damaged.first, again.first), std::min(damaged.later, again.later)};
    shipped = {std::min(shipped.first, shippedAgain.first),
               std::min(shipped.later, shippedAgain.later)};
  }
  EXPECT_LT(damaged.first, shipped.first + allowance)
      << "the first frame took " << damaged.first * 1000 << " ms, with the shipped art "
      << shipped.first * 1000 << " ms";
  EXPECT_LT(damaged.later, 0.100) << "a later frame took " << damaged.later * 1000 << " ms";
}

std::string DamageName(const ::testing::TestParamInfo<Damage>& info) {
  static const char* const kNames[] = {"Truncated",  "RandomBytes", "BadNumbers",    "HugePaths",
                                       "FineDashes", "Oversized",   "NoRegularFiles"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DamagedArt,
                         ::testing::Values(Damage::Truncated, Damage::RandomBytes,
                                           Damage::BadNumbers, Damage::HugePaths,
                                           Damage::FineDashes, Damage::Oversized, Damage::Odd),
                         DamageName);

}  // namespace
}  // namespace mf::test

namespace mf::test {
namespace {

// A long path of 4,900 points drawn in dashes at the finest pattern the checks let through:
// the SVG library takes over a minute on it.
std::string SlowArt() {
  std::string path = "M0 0";
  std::uint32_t state = 1;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % 101;
  };
  for (int i = 0; i < 4900; ++i)
    path += " L" + std::to_string(next()) + " " + std::to_string(next());
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\" width=\"100\" "
         "height=\"100\"><path fill=\"none\" stroke=\"red\" stroke-width=\"3\" "
         "stroke-linecap=\"round\" stroke-linejoin=\"round\" stroke-dasharray=\"0.5\" d=\"" +
         path + "\"/></svg>";
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The library's pixels come out of the child as they would in process: every shipped picture,
// at two sizes, byte for byte.
TEST(ContainedRaster, GivesTheLibrarysOwnPixels) {
  const fs::path assets = frontend::FindAssetsFolder();
  ASSERT_FALSE(assets.empty());
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(assets)) {
    if (entry.path().extension() != ".svg") continue;
    const std::string svg = ReadAll(entry.path());
    for (int side : {37, 160}) {
      std::string error;
      frontend::SurfacePtr contained = frontend::RasteriseContained(svg, side, side, &error);
      ASSERT_TRUE(contained) << entry.path() << ": " << error;
      SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
      frontend::SurfacePtr raw(IMG_LoadSizedSVG_RW(rw, side, side));
      SDL_RWclose(rw);
      ASSERT_TRUE(raw);
      frontend::SurfacePtr direct(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
      ASSERT_EQ(contained->w, direct->w);
      ASSERT_EQ(contained->h, direct->h);
      for (int y = 0; y < direct->h; ++y) {
        ASSERT_EQ(std::memcmp(static_cast<const Uint8*>(contained->pixels) + y * contained->pitch,
                              static_cast<const Uint8*>(direct->pixels) + y * direct->pitch,
                              static_cast<std::size_t>(direct->w) * 4),
                  0)
            << entry.path() << " at " << side << ", row " << y;
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 20);
}

// Art the library cannot survive costs a placeholder, never the game: a gradient whose stops
// the library reads past (it crashed the game in most runs), a drawing it would be busy with
// for minutes, ended at the time limit or at once by a stop.
TEST(ContainedRaster, ArtThatCrashesOrNeverEndsIsRefusedInTime) {
  const std::string pastTheStops =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\" width=\"10\" "
      "height=\"10\"><linearGradient id=\"g\"><stop/><stop offset=\"1\" stop-color=\"#f00\"/>"
      "</linearGradient><rect width=\"10\" height=\"10\" fill=\"url(#g)\"/></svg>";
  EXPECT_EQ(frontend::ArtProblem(pastTheStops, {10, 10}), "") << "the checks let it through";
  for (int run = 0; run < 15; ++run) {
    std::string error;
    frontend::RasteriseContained(pastTheStops, 300, 300, &error);  // a picture or a refusal
  }
  // How the crash it gives in a game process shows, made sure of: the drawing child ends by
  // SIGSEGV (sent to it here, from the children of this thread's process).
  {
    std::string error;
    frontend::SurfacePtr made;
    std::thread draw([&] { made = frontend::RasteriseContained(SlowArt(), 200, 200, &error); });
    pid_t child = 0;
    for (int tries = 0; tries < 200 && child == 0; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream list(task.path() / "children");
        if (list >> child) break;
        child = 0;
      }
    }
    ASSERT_GT(child, 0);
    kill(child, SIGSEGV);
    draw.join();
    EXPECT_FALSE(made);
    EXPECT_NE(error.find("crashed"), std::string::npos) << error;
  }

  const std::string slow = SlowArt();
  ASSERT_EQ(frontend::ArtProblem(slow, {100, 100}), "") << "the checks let it through";
  std::string error;
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(frontend::RasteriseContained(slow, 200, 200, &error));
  EXPECT_LT(SecondsSince(start), frontend::kRasterSeconds + 2.0);
  EXPECT_NE(error.find("took longer"), std::string::npos) << error;

  static std::atomic<bool> stop{false};
  frontend::SetRasterStopCheck([] { return stop.load(); });
  std::thread signal([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    stop = true;
  });
  start = std::chrono::steady_clock::now();
  EXPECT_FALSE(frontend::RasteriseContained(slow, 200, 200, &error));
  EXPECT_LT(SecondsSince(start), 1.5);
  EXPECT_NE(error.find("stop"), std::string::npos) << error;
  signal.join();
  frontend::SetRasterStopCheck(nullptr);
}

// The game drawing a screenshot whose backdrop the library would draw for minutes stops at
// SIGTERM at once, saves and says so (143), instead of finishing the picture first.
TEST(ContainedRaster, AStopSignalEndsTheGameWhileArtIsDrawn) {
  RasterCacheScope cold;
  TempDir dir;
  const fs::path art = dir.path() / "assets";
  fs::copy(frontend::FindAssetsFolder(), art, fs::copy_options::recursive);
  std::ofstream(art / "battlefield.svg", std::ios::trunc) << SlowArt();
  const std::string command = "MERGEFORT_ASSETS_DIR=" + art.string() + " " + MERGEFORT_BINARY +
                              " --scene Game --frames 1 --screenshot " +
                              (dir.path() / "shot.png").string() + " --data-dir " +
                              (dir.path() / "data").string() + " 2>/dev/null & pid=$!; sleep 1; " +
                              "kill -TERM $pid; wait $pid";
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(("/bin/sh -c '" + command + "'").c_str());
  const double seconds = SecondsSince(start);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 143);
  // A second of waiting before the signal; the raster alone would take far longer, and the
  // time limit five seconds.
  EXPECT_LT(seconds, 1 + 2.5);
}

}  // namespace
}  // namespace mf::test
