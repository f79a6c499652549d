// The main of the front end's benches. They time cold rasterising: the rasters an earlier run
// kept on disk stay out of them.
#include <benchmark/benchmark.h>

#include "frontend/raster_cache.hpp"

int main(int argc, char** argv) {
  mf::frontend::RasterCache::Shared().SetFolder({});
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
