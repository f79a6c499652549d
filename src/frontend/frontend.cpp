#include "frontend/frontend.hpp"

namespace mf::frontend {

int RunWindowed(Engine&, const WindowOptions&) { return 1; }
std::string SaveScreenshot(Engine&, const std::filesystem::path&, const std::string&) {
  return "screenshots are not built yet";
}

}  // namespace mf::frontend
