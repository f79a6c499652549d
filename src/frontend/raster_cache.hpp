#pragma once
// RasterCache: finished rasters of the SVG art kept on disk between runs, so that a start, a
// screenshot or a test program does not rasterise again the art an earlier process drew at the
// same size (rasterising is most of a cold first frame).
//
// Each raster is one file of raw ARGB pixels behind a small header, named after a SHA-256 of
// everything that decides its pixels: the SVG text, whatever else the rasterising takes, the
// width and height, the program's own build (its ELF build-id, else its size and time) and
// SDL_image's version and library file. A rebuild or a library update therefore never reads an
// old raster; it misses, rasterises and writes its own.
//
// The folder: $MERGEFORT_RASTER_CACHE (the word "off" turns the cache off), else
// $XDG_CACHE_HOME/mergefort/rasters, else ~/.cache/mergefort/rasters. The browser build keeps
// none. The folder is held under kMaxBytes (64 MB): the files written longest ago go first.
//
// Safe between processes: a file is written under a temporary name and renamed into place; a
// read checks the header (magic, version, size, the key itself) and a checksum of the pixels,
// and anything that does not fit counts as a miss (the fresh raster then replaces it). A folder
// that cannot be written is skipped for the rest of the process, said once (TakeNotice).
// Find and Keep may be called from any thread; SetFolder only while no raster is being made.
#include <SDL2/SDL.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "frontend/sdl_handles.hpp"

namespace mf::frontend {

class RasterCache {
 public:
  /// The name of a raster: a SHA-256 of what decides its pixels. All zero when the cache is off.
  using Key = std::array<std::uint8_t, 32>;

  /// A cache in `folder`, held under `maxBytes`; an empty path is a cache that is off (finds
  /// and keeps nothing).
  explicit RasterCache(std::filesystem::path folder, std::uintmax_t maxBytes = kMaxBytes);
  RasterCache(const RasterCache&) = delete;
  RasterCache& operator=(const RasterCache&) = delete;

  /// The process's cache, its folder chosen from the environment at the first call.
  static RasterCache& Shared();
  /// The folder the environment names (see above); empty when the cache is off.
  static std::filesystem::path FolderFromEnvironment();

  /// Moves the cache to `folder` (empty: off). Tests and benches that time cold rasterising.
  void SetFolder(std::filesystem::path folder);
  const std::filesystem::path& folder() const { return folder_; }
  bool on() const { return !folder_.empty(); }

  /// The key of `svg` rasterised into `width` × `height` pixels; `extra` is anything else the
  /// rasterising takes that changes its pixels.
  Key KeyOf(std::string_view svg, int width, int height, std::string_view extra = {}) const;
  /// The raster kept under `key` as an ARGB8888 surface, or null (off, missing, or damaged).
  SurfacePtr Find(const Key& key, int width, int height) const;
  /// Keeps `pixels` (ARGB8888, `width` × `height`) under `key`; does nothing when off, when the
  /// folder cannot be written, or when the surface is not of that format and size.
  void Keep(const Key& key, SDL_Surface& pixels);

  /// The one line to log, once, when the folder could not be written; empty otherwise.
  std::string TakeNotice();

  /// The shared cache's folder is held under this many bytes.
  static constexpr std::uintmax_t kMaxBytes = 64ull << 20;
  /// The file of `key` in the folder.
  std::filesystem::path FileOf(const Key& key) const;

 private:
  /// Drops the oldest files while the folder holds more than its bound.
  void Trim();
  void CannotWrite(const std::string& why);

  std::filesystem::path folder_;
  std::uintmax_t maxBytes_;
  std::atomic<bool> unwritable_{false};
  std::atomic<std::uintmax_t> writtenSinceTrim_{0};
  std::atomic<bool> trimmed_{false};
  std::mutex noticeMutex_;
  std::string notice_;
  bool noticeTaken_ = false;
};

}  // namespace mf::frontend
