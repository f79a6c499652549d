#pragma once
// Log: information and error lines, plain text. Each line goes to standard error (unless
// silenced) and to an in-memory sink that tests and the headless driver's dump read.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace mf {

class Log {
 public:
  enum class Level { Info, Error };
  struct Line {
    Level level;
    std::string text;
  };

  /// The sink keeps at most this many lines; older ones are dropped first.
  static constexpr std::size_t kSinkCapacity = 10000;

  void Info(std::string text) { Write(Level::Info, std::move(text)); }
  void Error(std::string text) { Write(Level::Error, std::move(text)); }
  void Write(Level level, std::string text);

  /// Lines kept in the sink, oldest first.
  const std::deque<Line>& lines() const { return lines_; }
  /// True when some kept line equals `text` exactly (at `level`, when given).
  bool Contains(const std::string& text) const;
  bool Contains(Level level, const std::string& text) const;
  /// Lines written since the previous call (the headless dump).
  std::vector<Line> TakeNew();
  void Clear();

  /// Echo lines to standard error (on by default; tests turn it off).
  bool echo = true;

 private:
  std::deque<Line> lines_;
  std::size_t unread_ = 0;  // how many of the newest lines TakeNew has not returned
};

}  // namespace mf
