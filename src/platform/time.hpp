#pragma once
// Time: the frame clock. Game time follows the time scale; real time does not. Times are kept
// in double precision so long runs do not lose frames to rounding.

namespace mf {

class Time {
 public:
  /// Longest real time one frame may cover: a stalled window does not make the battle jump.
  static constexpr double kMaxFrameSeconds = 1.0 / 3.0;

  /// Scaled seconds of the current frame (unscaledDeltaTime × timeScale).
  float deltaTime = 0;
  /// Real seconds of the current frame, capped at kMaxFrameSeconds.
  float unscaledDeltaTime = 0;
  /// 1 normally; 2 during a speed-up. Reset to 1 by every scene load.
  float timeScale = 1;
  /// Game seconds since the engine started (sum of deltaTime).
  double time = 0;
  /// Real seconds since the engine started (sum of unscaledDeltaTime).
  double realtimeSinceStartup = 0;
  /// Frames run so far; the current frame's number during a tick.
  unsigned long long frameCount = 0;
  /// While true, frames still run (the UI answers, waits for a frame go on) but cover no time:
  /// both deltas are 0, game time and real time hold, and so every wait in seconds of either
  /// kind holds. timeScale keeps its value for when the pause ends.
  bool paused = false;

  /// Clock stage of a frame: takes `realSeconds` (capped; 0 while paused) as its length.
  void Advance(double realSeconds) {
    if (realSeconds < 0 || paused) realSeconds = 0;
    if (realSeconds > kMaxFrameSeconds) realSeconds = kMaxFrameSeconds;
    unscaledDeltaTime = static_cast<float>(realSeconds);
    deltaTime = unscaledDeltaTime * timeScale;
    time += deltaTime;
    realtimeSinceStartup += unscaledDeltaTime;
    ++frameCount;
  }
};

}  // namespace mf
