#pragma once
// Points the process's raster cache at another folder, or turns it off, for the life of the
// guard: tests that time or count cold rasterising must not find an earlier run's rasters.
#include <filesystem>

#include "frontend/raster_cache.hpp"

namespace mf::test {

class RasterCacheScope {
 public:
  /// An empty folder turns the cache off.
  explicit RasterCacheScope(std::filesystem::path folder = {})
      : old_(frontend::RasterCache::Shared().folder()) {
    frontend::RasterCache::Shared().SetFolder(std::move(folder));
  }
  RasterCacheScope(const RasterCacheScope&) = delete;
  RasterCacheScope& operator=(const RasterCacheScope&) = delete;
  ~RasterCacheScope() { frontend::RasterCache::Shared().SetFolder(old_); }

 private:
  std::filesystem::path old_;
};

}  // namespace mf::test
