#include "frontend/window_state.hpp"

#include <charconv>
#include <fstream>
#include <string_view>

namespace mf::frontend {

namespace {
bool ParseInt(std::string_view text, int& out) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = v;
  return true;
}
}  // namespace

WindowState WindowState::Load(const std::filesystem::path& folder) {
  WindowState s;
  if (folder.empty()) return s;
  std::ifstream in(folder / kFileName);
  std::string line;
  int w = 0, h = 0, full = 0;
  while (in && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string_view key = std::string_view(line).substr(0, eq),
                           value = std::string_view(line).substr(eq + 1);
    if (key == "width") ParseInt(value, w);
    if (key == "height") ParseInt(value, h);
    if (key == "fullscreen") ParseInt(value, full);
  }
  // A size from a broken or hand-edited file is only taken whole and within reason.
  if (w >= kMinWidth && h >= kMinHeight && w <= kMax && h <= kMax) {
    s.width = w;
    s.height = h;
  }
  s.fullscreen = full == 1;
  return s;
}

std::string WindowState::Save(const std::filesystem::path& folder) const {
  if (folder.empty()) return "no data folder";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path file = folder / kFileName,
                              temp = folder / (std::string(kFileName) + ".tmp");
  {
    std::ofstream out(temp, std::ios::trunc);
    if (!out) return "could not write " + temp.string();
    out << "width=" << width << "\nheight=" << height << "\nfullscreen=" << (fullscreen ? 1 : 0)
        << "\n";
    if (!out.flush()) return "could not write " + temp.string();
  }
  // Replaced in one step, so a crash mid-write never leaves half a file.
  std::filesystem::rename(temp, file, ec);
  if (ec) return "could not write " + file.string() + ": " + ec.message();
  return "";
}

}  // namespace mf::frontend
