// The art path on any bytes: the checks in front of the SVG library, then the library itself
// in its contained child. Nothing here may crash or hang the caller: art the checks let
// through is rasterised or refused, whatever the library does with it.
#include <string>

#include "frontend/art_check.hpp"
#include "frontend/contained_raster.hpp"
#include "fuzz_target.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string svg(reinterpret_cast<const char*>(data), size);
  // The size a picture declares comes from its text; here a fixed one, and the checks see it.
  if (!mf::frontend::ArtProblem(svg, {100, 100}).empty()) return 0;
  if (svg.find("<svg") == std::string::npos) return 0;
  std::string error;
  (void)mf::frontend::RasteriseContained(svg, 48, 48, &error);
  return 0;
}
