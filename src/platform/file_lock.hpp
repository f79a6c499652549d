#pragma once
// FileLock: an exclusive flock(2) on one file, held for as long as the object lives.
//
// flock belongs to the open file, not to the path: every path that reaches the file (a symlinked
// folder, a symlink or a hard link to it, a bind mount) meets the same lock, and a second lock
// on the file is refused even inside one process. It does not touch the POSIX (fcntl) locks
// SQLite takes on the same file, but closing any descriptor of a file drops every POSIX lock
// the process holds on it: a FileLock on an SQLite file must outlive the connection to it.
#include <filesystem>
#include <string>

namespace mf {

class FileLock {
 public:
  enum class Result { Locked, Taken, Failed };

  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  ~FileLock();

  /// Opens `file` (made, empty, when missing) and locks it without waiting. Taken: another
  /// holder has it; Failed: the file cannot be opened or locked (`error` says why).
  Result Acquire(const std::filesystem::path& file, std::string* error);
  /// True when the locked file is the one `file` names now (it was not moved or replaced).
  bool Covers(const std::filesystem::path& file) const;
  bool held() const { return fd_ >= 0; }
  /// Lets go of the lock (and its descriptor).
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace mf
