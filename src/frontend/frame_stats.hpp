#pragma once
// FrameStats: what the window's frames cost, for measuring (MERGEFORT_FRAME_STATS=1 prints it
// on standard error when the window closes). A frame is the engine's step, the drawing and
// the present, in CPU time of the whole process (an OpenGL driver that rasterises on the CPU
// does so on threads of its own); the wait for the frame cap is not in it. The first frame is
// given apart, as the wall time from the program's start until it was presented.
#include <string>
#include <vector>

namespace mf::frontend {

class FrameStats {
 public:
  /// Whether MERGEFORT_FRAME_STATS asks for the figures.
  static bool Wanted();
  /// Process CPU time so far, in milliseconds.
  static double CpuMs();
  /// Wall time since the program started (its static initialisation), in milliseconds.
  static double SinceStartMs();

  void FirstFrameShown() { firstFrameMs_ = SinceStartMs(); }
  void Add(double cpuMs) { frames_.push_back(cpuMs); }
  /// One line: the renderer, the frame count, p50 / p95 / p99 / max CPU and the first frame.
  std::string Summary(const std::string& renderer) const;

 private:
  std::vector<double> frames_;
  double firstFrameMs_ = 0;
};

}  // namespace mf::frontend
