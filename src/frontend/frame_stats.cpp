/*
 * Reads the process CPU clock and a steady clock, and turns the collected frame costs into one
 * line of percentiles.
 */
#include "frontend/frame_stats.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace mf::frontend {

namespace {
// Steady, so a change of the system's time cannot bend the figure.
const auto kStart = std::chrono::steady_clock::now();
}  // namespace

bool FrameStats::Wanted() {
  const char* v = std::getenv("MERGEFORT_FRAME_STATS");
  // Unset, empty and exactly "0" mean off; other text, even "00", means on.
  return v && *v && std::string(v) != "0";
}

double FrameStats::CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double FrameStats::SinceStartMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart)
      .count();
}

std::string FrameStats::Summary(const std::string& renderer) const {
  std::vector<double> sorted = frames_;
  std::sort(sorted.begin(), sorted.end());
  const auto at = [&](double q) {
    if (sorted.empty()) return 0.0;
    // Rounds down to an index: of 10 frames, 0.5 gives index 5, and 1.0 gives 10, held to 9, the
    // largest.
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * sorted.size()))];
  };
  char line[256];
  std::snprintf(line, sizeof line,
                "frame stats: renderer %s, %zu frames, CPU ms p50 %.2f p95 %.2f p99 %.2f max "
                "%.2f, first frame %.1f ms after start",
                renderer.c_str(), sorted.size(), at(0.5), at(0.95), at(0.99), at(1.0),
                firstFrameMs_);
  return line;
}

}  // namespace mf::frontend
