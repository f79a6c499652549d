// --headless: the driver runs a script (a file, or standard input with "-"), or, with no
// script, a number of frames (600 by default).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iostream>
#include <streambuf>

#include "app/run_modes.hpp"
#include "app/stop_signal.hpp"
#include "platform/engine.hpp"

namespace mf {

namespace {

// A script file read as standard input is, so that a stop signal ends a wait for its next line.
// A file stream retries a read a signal cut short, and a pipe or FIFO that is still open but
// empty would then hold the run past SIGTERM; here a cut-short read ends the script and the
// driver's next look at the stop request sees it.
class ScriptFile : public std::streambuf {
 public:
  explicit ScriptFile(int fd) : fd_(fd) {}
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;
  ~ScriptFile() override { ::close(fd_); }

 protected:
  int_type underflow() override {
    for (;;) {
      const ssize_t got = ::read(fd_, buffer_, sizeof buffer_);
      if (got > 0) {
        setg(buffer_, buffer_, buffer_ + got);
        return traits_type::to_int_type(buffer_[0]);
      }
      if (got < 0 && errno == EINTR && !StopRequested()) continue;
      return traits_type::eof();
    }
  }

 private:
  int fd_;
  char buffer_[4096];
};

}  // namespace

int RunScriptMode(RunContext& run) {
  HeadlessDriver driver(run.engine, std::cout, ScreenshotHook(run.options));
  driver.stopRequested = StopRequested;
  const std::string& script = run.options.script;
  if (script == "-") return driver.Run(std::cin);
  if (!script.empty()) {
    // Opening a FIFO waits for its writer; a signal meanwhile stops the run like any other.
    int fd = -1;
    do {
      fd = ::open(script.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR && !StopRequested());
    if (fd < 0 && StopRequested()) return 0;
    if (fd < 0) {
      std::cerr << "mergefort: cannot read the script '" << script << "'\n";
      return 2;
    }
    ScriptFile file(fd);
    std::istream lines(&file);
    return driver.Run(lines);
  }
  const int frames = run.options.frames < 0 ? 600 : run.options.frames;
  for (int i = 0; i < frames && !StopRequested() && !run.engine.quitRequested(); ++i)
    driver.Frames(1);
  return 0;
}

}  // namespace mf
