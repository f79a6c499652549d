#include "platform/store_copy.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <system_error>

#include "platform/sqlite_handles.hpp"
#include "platform/store_file.hpp"

namespace mf {
namespace fs = std::filesystem;
using store_file::kSideFiles;

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool Fail(std::string* error, const std::string& what) {
  *error = what + ": " + std::strerror(errno);
  return false;
}

// A connection to `name` with `flags`; none, with `*error` saying why, when it does not open.
DbHandle Open(const std::string& name, int flags, std::string* error) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  DbHandle db(raw);  // closed even when the open failed
  if (opened == SQLITE_OK) return db;
  *error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened);
  return nullptr;
}

// The pages of `db`, into the new file `to`. No journal: a copy cut short is never read, only
// removed. No sync from SQLite either: the file is synced once, whole, before its rename.
bool WritePages(sqlite3* db, const fs::path& to, std::string* error) {
  DbHandle target = Open(to.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
  if (!target) return false;
  if (sqlite3_exec(target.get(), "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr,
                   nullptr, nullptr) != SQLITE_OK) {
    *error = sqlite3_errmsg(target.get());
    return false;
  }
  sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", db, "main");
  if (!backup) {
    *error = sqlite3_errmsg(target.get());
    return false;
  }
  const int stepped = sqlite3_backup_step(backup, -1);  // the store is small: all pages at once
  const int finished = sqlite3_backup_finish(backup);
  if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
    *error = sqlite3_errmsg(target.get());
    return false;
  }
  return true;
}

bool SyncFile(const fs::path& file, std::string* error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(error, "cannot open the copy to sync it");
  const bool synced = ::fsync(fd) == 0;
  const int syncErrno = errno;
  ::close(fd);
  errno = syncErrno;
  return synced || Fail(error, "cannot sync the copy");
}

std::uint32_t BigEndian(const unsigned char* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
  return value;
}

}  // namespace

bool StoreCopy::FromOpen(sqlite3* db, const fs::path& to, std::string* error) {
  const fs::path partial = to.string() + kPartial;
  Remove(partial);  // a symbolic link there must not lead the copy elsewhere
  const bool ok = WritePages(db, partial, error) && SyncFile(partial, error) &&
                  (::rename(partial.c_str(), to.c_str()) == 0 ||
                   Fail(error, "cannot rename the copy to its name"));
  if (!ok) {
    Remove(partial);
    return false;
  }
  SyncFolder(to.parent_path());
  return true;
}

bool StoreCopy::FromFile(const fs::path& from, const fs::path& to, std::string* error) {
  // Read as a file that never changes: SQLite then takes no lock on it and makes no log or
  // index beside it, which a plain read-only open of a WAL file would leave behind.
  std::string uri = "file://";
  std::error_code ec;
  for (const char c : fs::absolute(from, ec).string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += {'%', kHex[static_cast<unsigned char>(c) >> 4], kHex[c & 0xf]};
    } else {
      uri += c;
    }
  }
  uri += "?immutable=1";
  DbHandle source = Open(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, error);
  return source && FromOpen(source.get(), to, error);
}

void StoreCopy::Remove(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
  for (const char* suffix : kSideFiles) fs::remove(file.string() + suffix, ec);
}

void StoreCopy::RemoveStale(const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(folder, ec))) return;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.rfind("prefs", 0) != 0) continue;
    for (const char* suffix : kSideFiles) {
      if (EndsWith(name, suffix)) name.resize(name.size() - std::strlen(suffix));
    }
    if (!EndsWith(name, kPartial)) continue;
    std::error_code removed;
    fs::remove(it->path(), removed);  // a symbolic link is removed itself, never its target
  }
}

bool StoreCopy::IsWholeStoreOf(const fs::path& file, int applicationId) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  unsigned char header[100] = {};
  const bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                    ::pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header);
  ::close(fd);
  static constexpr char kMagic[] = "SQLite format 3";  // with its NUL, the first 16 bytes
  if (!read || std::memcmp(header, kMagic, sizeof kMagic) != 0) return false;
  if (static_cast<int>(BigEndian(header + 68, 4)) != applicationId) return false;
  std::uint32_t pageSize = BigEndian(header + 16, 2);
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return false;
  // The page count in the header is only kept by writers that also keep the two counters
  // beside it equal; without them the count says nothing.
  const std::uint32_t pages = BigEndian(header + 28, 4);
  const bool countValid = pages != 0 && BigEndian(header + 24, 4) == BigEndian(header + 92, 4);
  return !countValid ||
         static_cast<std::uint64_t>(info.st_size) >= static_cast<std::uint64_t>(pages) * pageSize;
}

void StoreCopy::SyncFolder(const fs::path& folder) {
  const fs::path dir = folder.empty() ? fs::path(".") : folder;
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // a file system that cannot sync a folder keeps its entries its own way
  ::close(fd);
}

}  // namespace mf
