/*
 * Takes a non-blocking flock on an opened file and keeps its descriptor in fd_, the one record of
 * ownership: -1 means nothing is held, and a move leaves -1 behind so the lock is released once.
 */
#include "platform/file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace mf {

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileLock::~FileLock() {
  Release();
}

FileLock::Result FileLock::Acquire(const std::filesystem::path& file, std::string* error) {
  // Without this, asking again for the file already held would meet this object's own lock and
  // return Taken.
  Release();
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A read-only file can still be locked: its saves fail later, and are shown then.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    const int refused = errno;
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) errno = refused;  // the reason a write was refused, not that nothing is there
  }
  if (fd < 0) {
    *error = std::error_code(errno, std::generic_category()).message();
    return Result::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Kept before close, which may overwrite errno.
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) return Result::Taken;
    *error = std::error_code(why, std::generic_category()).message();
    return Result::Failed;
  }
  fd_ = fd;
  return Result::Locked;
}

bool FileLock::Covers(const std::filesystem::path& file) const {
  struct stat held {};
  struct stat named {};
  // Device and inode are compared, not paths, so a new file under the old name gives false, as
  // does a missing one.
  if (fd_ < 0 || ::fstat(fd_, &held) != 0 || ::stat(file.c_str(), &named) != 0) return false;
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void FileLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace mf
