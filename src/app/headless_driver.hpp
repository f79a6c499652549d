#pragma once
// HeadlessDriver: runs the game without a window from a script of commands, one a line:
//   tap NAME              press on the named object (UI control or world shape) and release
//                         at the same point, even when the press hid or moved the object
//   press NAME            pointer down on the named object
//   release NAME          pointer up on it; for the name pressed last, once a tap can no
//                         longer reach it (the press hid it), where the press went down
//   drag FROM TO          press on FROM, move over several frames, release on TO
//   point X Y down|move|up   the pointer at a world point
//   key KEY               a key press (Q, E, Escape, Space, Return, …)
//   wait SECONDS          frames of 1/60 s of real time, whatever the time scale; 0 to 86400
//   frames N              N frames; 0 to 5184000 (a day of frames)
//   dump                  one JSON line describing the game (see Dump)
//   shot FILE             a PNG of the current frame
//   quit                  ends the run (as the game's own quit does)
// Blank lines and lines starting with '#' are skipped. An unknown command or object name stops
// the run with "script line N: …" on standard error and exit code 2. A stop request (SIGTERM)
// ends the run between two frames, as `quit` does.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/math.hpp"
#include "platform/pointer_gesture.hpp"

namespace mf {

class Engine;

class HeadlessDriver {
 public:
  static constexpr double kFrame = 1.0 / 60.0;
  /// The most frames one `frames` or `wait` command runs: a day of frames.
  static constexpr int kMaxFrames = 24 * 60 * 60 * 60;
  using Screenshot = std::function<std::string(Engine&, const std::string& file)>;

  /// `screenshot` renders a PNG (returns "" or an error); may be empty when not built in.
  HeadlessDriver(Engine& engine, std::ostream& out, Screenshot screenshot)
      : engine_(engine), out_(out), screenshot_(std::move(screenshot)) {}

  /// Asked before every command and every frame; true stops the run there (returning 0 from
  /// Run, with one line on standard error). Empty: only the script and the game end it.
  std::function<bool()> stopRequested;

  /// Runs the script; returns the exit code (0, or 2 for a script error).
  int Run(std::istream& script);
  /// Runs one command line; returns "" or the reason it failed.
  std::string Execute(const std::string& line);
  /// One JSON object with exactly: scene, time, timeScale, store, texts, dialogs, controls,
  /// tags, log (the log lines since the previous dump). Printed as one flushed line by `dump`.
  std::string Dump();

  /// Runs `n` frames, fewer when the game quits or a stop is requested.
  void Frames(int n);

 private:
  using Args = std::vector<std::string>;  // the words after the command
  struct Command;
  static const std::vector<Command>& Commands();
  std::string Tap(const Args& a);
  std::string Press(const Args& a);
  std::string Release(const Args& a);
  std::string Drag(const Args& a);
  std::string Point(const Args& a);
  std::string Key(const Args& a);
  std::string Wait(const Args& a);
  std::string FrameCount(const Args& a);
  std::string DumpLine(const Args& a);
  std::string Shot(const Args& a);
  std::string QuitGame(const Args& a);

  bool Stopping() const { return stopRequested && stopRequested(); }
  std::string PressObject(const std::string& name, bool down);
  /// Pointer down at a canvas point (one frame); `name` is what was pressed, or "".
  void PressAt(Vector2 canvas, const std::string& name);
  /// Pointer up at a canvas point (one frame).
  void ReleaseAt(Vector2 canvas);
  /// Feeds one step of a gesture (one frame), keeping the held state in step with it.
  void FeedStep(PointerGesture& gesture, const std::string& name);
  Engine& engine_;
  std::ostream& out_;
  Screenshot screenshot_;
  // The pointer as the script left it: held since a press, and where.
  bool held_ = false;
  Vector2 heldAt_;
  std::string heldName_;
};

}  // namespace mf
