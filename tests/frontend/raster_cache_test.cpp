// Rasters kept on disk between runs: a raster read back is the raster that was drawn, anything
// in the folder that does not fit is ignored and replaced, a changed picture or size misses, a
// folder that cannot be written is skipped with one line, and the folder stays bounded.
#include "frontend/raster_cache.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "frontend/asset_locator.hpp"
#include "frontend/raster_cache_scope.hpp"
#include "frontend/sdl_handles.hpp"
#include "frontend/sprite_textures.hpp"
#include "platform/log.hpp"
#include "support/env_guard.hpp"

namespace mf::test {
namespace {

namespace fs = std::filesystem;
using frontend::RasterCache;
using frontend::SurfacePtr;

// The tests below make variants by searching for the colours #38c and #c83 and replacing them, so
// both must stay in this text. If one were gone, find would return npos and replace would throw.
// The opacity also gives the raster translucent pixels.
const std::string kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 30">)"
    R"(<rect x="2" y="3" width="30" height="20" rx="6" fill="#c83" opacity="0.7"/>)"
    R"(<circle cx="28" cy="18" r="9" fill="#38c"/></svg>)";

struct TempFolder {
  fs::path path;
  TempFolder() {
    // mkdtemp writes the generated name over the X characters, so it needs a string of its own
    // that can be changed.
    std::string pattern = (fs::temp_directory_path() / "mergefort-rasters-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  // Gives the owner full rights first, because a folder without write permission could not be
  // emptied. The error codes keep the destructor from throwing.
  ~TempFolder() {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
  }
  // Counts plain files directly in the folder. Subfolders do not count, but a temporary file left
  // behind does.
  std::size_t Files() const {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(path)) n += e.is_regular_file();
    return n;
  }
};

SurfacePtr Rasterise(const std::string& svg, int w, int h) {
  // The stream only borrows the bytes of svg, and the loader does not close it, hence the
  // SDL_RWclose after loading.
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SurfacePtr raw(IMG_LoadSizedSVG_RW(rw, w, h));
  SDL_RWclose(rw);
  return raw ? SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0))
             : nullptr;
}

// False when either surface is missing, so a failed Find shows up as a difference. Size, format
// and pitch are compared before the bytes, which makes one length, h * pitch, right for both
// buffers.
bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
  return a && b && a->w == b->w && a->h == b->h && a->format->format == b->format->format &&
         a->pitch == b->pitch && std::memcmp(a->pixels, b->pixels, a->h * a->pitch) == 0;
}

TEST(RasterCache, AKeptRasterReadsBackAsTheSamePixelsAndBlendsTheSame) {
  TempFolder folder;
  RasterCache cache(folder.path);
  SurfacePtr drawn = Rasterise(kSvg, 80, 60);
  ASSERT_TRUE(drawn);
  const RasterCache::Key key = cache.KeyOf(kSvg, 80, 60);
  EXPECT_FALSE(cache.Find(key, 80, 60));
  cache.Keep(key, *drawn);
  SurfacePtr read = cache.Find(key, 80, 60);
  ASSERT_TRUE(read);
  EXPECT_TRUE(SamePixels(drawn.get(), read.get()));
  // Equal bytes are not enough: with another blend mode the same raster would draw differently
  // over a background.
  SDL_BlendMode a, b;
  SDL_GetSurfaceBlendMode(drawn.get(), &a);
  SDL_GetSurfaceBlendMode(read.get(), &b);
  EXPECT_EQ(a, b);
  // Another process (another cache object on the folder) finds it too.
  EXPECT_TRUE(SamePixels(drawn.get(), RasterCache(folder.path).Find(key, 80, 60).get()));
}

TEST(RasterCache, AChangedPictureSizeOrExtraInputMisses) {
  TempFolder folder;
  RasterCache cache(folder.path);
  SurfacePtr drawn = Rasterise(kSvg, 80, 60);
  cache.Keep(cache.KeyOf(kSvg, 80, 60), *drawn);
  std::string recoloured = kSvg;
  // One digit changes and the length stays the same, so the key has to depend on the content of
  // the picture and not just on its length.
  recoloured.replace(recoloured.find("#38c"), 4, "#38d");
  EXPECT_FALSE(cache.Find(cache.KeyOf(recoloured, 80, 60), 80, 60));
  EXPECT_FALSE(cache.Find(cache.KeyOf(kSvg, 81, 60), 81, 60));
  EXPECT_FALSE(cache.Find(cache.KeyOf(kSvg, 80, 61), 80, 61));
  // The last argument of KeyOf is extra input: the same picture at the same size, but with other
  // extra text, must get another key.
  EXPECT_FALSE(cache.Find(cache.KeyOf(kSvg, 80, 60, "grey"), 80, 60));
  // The same key asked for at another size is refused by the header, not read past its end.
  EXPECT_FALSE(cache.Find(cache.KeyOf(kSvg, 80, 60), 60, 80));
  // The right question still hits, so the refusal just above did not remove the file.
  EXPECT_TRUE(cache.Find(cache.KeyOf(kSvg, 80, 60), 80, 60));
}

// Each way a file in the folder can be wrong: it is ignored, and the next raster kept under its
// name replaces it.
struct Damage {
  const char* name;
  // Gets the file of the raster under test and the file of a second, intact raster, which only the
  // case that swaps them uses.
  std::function<void(const fs::path& file, const fs::path& other)> apply;
};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void WriteAll(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(RasterCache, ADamagedTruncatedOrForeignFileIsIgnoredAndReplaced) {
  const Damage damages[] = {
      {"a flipped pixel byte",
       [](const fs::path& f, const fs::path&) {
         std::string b = ReadAll(f);
         // A file here is a 64-byte header and 80 * 60 * 4 = 19200 bytes of pixels, 19264 in all.
         // The middle, byte 9632, is therefore well inside the pixels.
         b[b.size() / 2] ^= 0x40;
         WriteAll(f, b);
       }},
      {"a flipped header byte (the height)",
       [](const fs::path& f, const fs::path&) {
         std::string b = ReadAll(f);
         b[16] ^= 1;
         WriteAll(f, b);
       }},
      {"cut short", [](const fs::path& f, const fs::path&) { fs::resize_file(f, 1000); }},
      {"empty", [](const fs::path& f, const fs::path&) { fs::resize_file(f, 0); }},
      {"one byte too many",
       [](const fs::path& f, const fs::path&) { WriteAll(f, ReadAll(f) + "x"); }},
      {"another program's file of the same size",
       [](const fs::path& f, const fs::path&) { WriteAll(f, std::string(fs::file_size(f), 'Z')); }},
      {"another raster's file under this name",
       [](const fs::path& f, const fs::path& other) {
         // The copied file is undamaged and has the same picture size as the one it replaces, so
         // neither its length nor its dimensions give it away.
         fs::copy_file(other, f, fs::copy_options::overwrite_existing);
       }},
      {"a folder",
       [](const fs::path& f, const fs::path&) {
         fs::remove(f);
         fs::create_directory(f);
       }},
  };
  SurfacePtr drawn = Rasterise(kSvg, 80, 60);
  std::string other = kSvg;
  other.replace(other.find("#c83"), 4, "#c84");
  SurfacePtr otherDrawn = Rasterise(other, 80, 60);
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    TempFolder folder;
    RasterCache cache(folder.path);
    const RasterCache::Key key = cache.KeyOf(kSvg, 80, 60);
    const RasterCache::Key otherKey = cache.KeyOf(other, 80, 60);
    // Both rasters are kept before the damage is done, since one case copies the second file over
    // the first.
    cache.Keep(key, *drawn);
    cache.Keep(otherKey, *otherDrawn);
    damage.apply(cache.FileOf(key), cache.FileOf(otherKey));
    EXPECT_FALSE(cache.Find(key, 80, 60));
    if (fs::is_directory(cache.FileOf(key))) continue;  // nothing can be renamed over a folder
    cache.Keep(key, *drawn);
    EXPECT_TRUE(SamePixels(drawn.get(), cache.Find(key, 80, 60).get()));
    // The two are the raster under test and the other one. A third would be a leftover from
    // writing.
    EXPECT_EQ(folder.Files(), 2u) << "no temporary file is left behind";
  }
}

TEST(RasterCache, AFolderThatCannotBeWrittenIsSkippedWithOneLineAndThePicturesStillDraw) {
  TempFolder folder;
  // A path under a plain file cannot be made by anyone, root included.
  std::ofstream(folder.path / "plain") << "x";
  const fs::path unusable = folder.path / "plain" / "rasters";
  // SpriteTextures is not handed a cache below, so the shared one is redirected, and this must
  // happen before the first picture is asked for.
  RasterCacheScope scope(unusable);
  SurfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
  frontend::RendererPtr renderer(SDL_CreateSoftwareRenderer(canvas.get()));
  Log log;
  log.echo = false;
  frontend::SpriteTextures art(renderer.get(), frontend::FindAssetsFolder());
  // Set before the first Get, so that the message about the folder is caught here.
  art.SetLog(&log);
  EXPECT_TRUE(art.Get("coin", 40, 40).texture);
  EXPECT_TRUE(art.Get("coin", 20, 20).texture);
  EXPECT_TRUE(art.Get("heart", 30, 30).texture);
  int lines = 0;
  for (const Log::Line& line : log.lines()) {
    EXPECT_EQ(line.level, Log::Level::Info) << line.text;
    lines += line.text.find(unusable.string()) != std::string::npos;
  }
  // Three pictures were asked for, and the folder fails for each of them, but it may be mentioned
  // only once. The check after this one makes sure that nothing else was logged either.
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(log.lines().size(), 1u);
}

// What the game draws from a raster read back is what it draws from one just rasterised.
TEST(RasterCache, TheGamesArtDrawsTheSameFromTheCacheAsRasterisedAfresh) {
  TempFolder folder;
  // Each call builds its own SpriteTextures, so no texture survives in memory from the call
  // before, and the second drawing with the cache on has to go to the folder.
  auto draw = [] {
    SurfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(0, 120, 90, 32, SDL_PIXELFORMAT_ARGB8888));
    frontend::RendererPtr renderer(SDL_CreateSoftwareRenderer(canvas.get()));
    SDL_SetRenderDrawColor(renderer.get(), 90, 120, 150, 255);
    SDL_RenderClear(renderer.get());
    frontend::SpriteTextures art(renderer.get(), frontend::FindAssetsFolder());
    const SDL_Rect coin{4, 4, 50, 50}, button{56, 10, 60, 26};
    SDL_RenderCopy(renderer.get(), art.Get("coin", 50, 50).texture, nullptr, &coin);
    SDL_RenderCopy(renderer.get(), art.Get("button_green", 60, 26).texture, nullptr, &button);
    // SDL may hold draw calls back in a batch. Flushing puts them on the canvas before its pixels
    // are compared.
    SDL_RenderFlush(renderer.get());
    return canvas;
  };
  SurfacePtr fresh;
  {
    // The inner block ends this guard before the next one starts, so the reference picture is
    // drawn with the cache off and the later ones with it on.
    RasterCacheScope off;
    fresh = draw();
  }
  RasterCacheScope scope(folder.path);
  SurfacePtr first = draw();
  EXPECT_EQ(folder.Files(), 2u);
  SurfacePtr fromCache = draw();
  // Still one file for the coin and one for the button: the second drawing added none.
  EXPECT_EQ(folder.Files(), 2u);
  EXPECT_TRUE(SamePixels(fresh.get(), first.get()));
  EXPECT_TRUE(SamePixels(fresh.get(), fromCache.get()));
}

// A backdrop's ground is painted by our own code, not by the SVG library: two backdrops that
// differ only in it must not share a raster.
TEST(RasterCache, BackdropsThatDifferOnlyInTheirGroundDoNotShareARaster) {
  // One folder takes the rasters and the other holds the SVG sources, so that cache.Files() counts
  // nothing but rasters.
  TempFolder cache, art;
  RasterCacheScope scope(cache.path);
  // The ground colour names the folder as well as filling the rectangle, so both pictures can be
  // called bg and have the same size.
  auto cornerOf = [&](const char* ground) {
    const fs::path folder = art.path / ground;
    fs::create_directories(folder);
    std::ofstream(folder / "bg.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 30">)"
        << R"(<rect x="0" y="0" width="40" height="30" fill=")" << ground << R"("/>)"
        << R"(<circle cx="20" cy="15" r="8" fill="#fc0"/></svg>)";
    SurfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_ARGB8888));
    frontend::RendererPtr renderer(SDL_CreateSoftwareRenderer(canvas.get()));
    frontend::SpriteTextures textures(renderer.get(), folder);
    SDL_RenderCopy(renderer.get(), textures.Get("bg", 40, 30).texture, nullptr, nullptr);
    SDL_RenderFlush(renderer.get());
    // The corner at (0, 0) is far outside the circle around (20, 15) with radius 8, so it shows
    // the ground alone. The mask takes the alpha off.
    return static_cast<const Uint32*>(canvas->pixels)[0] & 0xFFFFFF;
  };
  EXPECT_EQ(cornerOf("#204060"), 0x204060u);
  // If the ground were not part of the key, this would find the first raster and return 0x204060.
  EXPECT_EQ(cornerOf("#206040"), 0x206040u);
  EXPECT_EQ(cache.Files(), 2u);
}

TEST(RasterCache, KeepsItsFolderUnderItsBoundDroppingTheOldestFirst) {
  TempFolder folder;
  SurfacePtr drawn = Rasterise(kSvg, 40, 30);
  // A 64-byte header and four bytes per pixel make 4864 bytes, so the bound below is 14592 bytes,
  // exactly three files.
  const std::uintmax_t fileBytes = 64 + 40 * 30 * 4;
  RasterCache cache(folder.path, 3 * fileBytes);
  std::vector<RasterCache::Key> keys;
  const auto start = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (int i = 0; i < 5; ++i) {
    // The number goes in as extra input, which gives the same picture five different keys and so
    // five files of equal size.
    keys.push_back(cache.KeyOf(kSvg, 40, 30, std::to_string(i)));
    cache.Keep(keys.back(), *drawn);
    // Sets the ages by hand, one minute apart and all in the past, so that the order of dropping
    // does not hang on how finely the file system keeps time.
    fs::last_write_time(cache.FileOf(keys.back()), start + std::chrono::minutes(i));
    // The bound is looked at on a process's first write; a new process for each.
    cache.SetFolder(folder.path);
  }
  // Five files would take 24320 bytes against a bound of 14592, so two have to go: the oldest, 0
  // and 1.
  EXPECT_EQ(folder.Files(), 3u);
  EXPECT_FALSE(cache.Find(keys[0], 40, 30));
  EXPECT_FALSE(cache.Find(keys[1], 40, 30));
  for (int i = 2; i < 5; ++i) EXPECT_TRUE(cache.Find(keys[i], 40, 30)) << i;
}

TEST(RasterCache, TheFolderComesFromTheEnvironment) {
  struct Case {
    const char *cache, *xdg, *home, *folder;
  } cases[] = {
      {"/tmp/r", "/x", "/h", "/tmp/r"},
      {"off", "/x", "/h", ""},
      {nullptr, "/x", "/h", "/x/mergefort/rasters"},
      {nullptr, "relative", "/h", "/h/.cache/mergefort/rasters"},
      {nullptr, nullptr, "/h", "/h/.cache/mergefort/rasters"},
      {nullptr, nullptr, nullptr, ""},
  };
  // MERGEFORT_RASTER_CACHE comes first, and "off" gives an empty folder, which turns the cache
  // off. Next comes XDG_CACHE_HOME, but only as an absolute path: "relative" is passed over in
  // favour of HOME. With none of the three set the folder is empty as well.
  for (const Case& c : cases) {
    // All three variables are given in each case, so the settings of the machine running the tests
    // do not decide the result.
    EnvGuard a("MERGEFORT_RASTER_CACHE", c.cache), b("XDG_CACHE_HOME", c.xdg), h("HOME", c.home);
    EXPECT_EQ(RasterCache::FolderFromEnvironment(), fs::path(c.folder))
        << (c.cache ? c.cache : "-") << " " << (c.xdg ? c.xdg : "-");
  }
}

}  // namespace
}  // namespace mf::test
