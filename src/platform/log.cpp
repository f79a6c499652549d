/*
 * Appends lines to a bounded deque and counts the newest ones not yet taken, so TakeNew can copy
 * just the tail.
 */
#include "platform/log.hpp"

#include <algorithm>
#include <cstdio>

namespace mf {

void Log::Write(Level level, std::string text) {
  if (echo) {
    std::fprintf(stderr, "%s%s\n", level == Level::Error ? "error: " : "", text.c_str());
  }
  lines_.push_back({level, std::move(text)});
  // Capped like the deque, so unread_ never exceeds the lines kept and TakeNew's start stays in
  // range: after 10001 untaken writes both are 10000.
  unread_ = std::min(unread_ + 1, kSinkCapacity);
  if (lines_.size() > kSinkCapacity) lines_.pop_front();
}

bool Log::Contains(const std::string& text) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; });
}

bool Log::Contains(Level level, const std::string& text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const Line& l) { return l.level == level && l.text == text; });
}

std::vector<Log::Line> Log::TakeNew() {
  std::vector<Line> out(lines_.end() - static_cast<std::ptrdiff_t>(unread_), lines_.end());
  unread_ = 0;
  return out;
}

void Log::Clear() {
  lines_.clear();
  unread_ = 0;
}

}  // namespace mf
