#include "platform/store_vfs.hpp"

#include <sqlite3.h>

#include <cstddef>
#include <cstring>

namespace mf {
namespace {

constexpr const char* kVfsName = "mergefort-store";

// One open file: SQLite's own file of the unix layer lives right after this record, in the
// memory SQLite gives the open (szOsFile covers both).
struct JoinFile {
  sqlite3_file base;   // SQLite sees this; its methods are the ones below
  sqlite3_file* real;  // the unix layer's file
  bool isLog;          // only the write-ahead log holds frame headers
  bool holding;
  sqlite3_int64 heldOffset;
  // Where the last call on the file, a write, ended; -1 after any other call. Only a header
  // that goes on from there is held: see Write.
  sqlite3_int64 writtenTo;
  unsigned char header[StoreVfs::kFrameHeaderBytes];
  unsigned char* joined;  // header and page side by side, for the one write (sqlite3_malloc)
  sqlite3_int64 joinedCapacity;
};

constexpr std::size_t kRealOffset = (sizeof(JoinFile) + alignof(std::max_align_t) - 1) /
                                    alignof(std::max_align_t) * alignof(std::max_align_t);

sqlite3_vfs* unixVfs = nullptr;

JoinFile* Of(sqlite3_file* file) {
  return reinterpret_cast<JoinFile*>(file);
}
const sqlite3_io_methods* Real(JoinFile* f) {
  return f->real->pMethods;
}

// Writes out a held header. It is let go even when the write fails: SQLite hears of the
// failure from the call that caused the flush, as it would have from its own write of it, and
// writes the frame again from its start.
int Flush(JoinFile* f) {
  if (!f->holding) return SQLITE_OK;
  f->holding = false;
  const int rc = Real(f)->xWrite(f->real, f->header, StoreVfs::kFrameHeaderBytes, f->heldOffset);
  f->writtenTo = rc == SQLITE_OK ? f->heldOffset + StoreVfs::kFrameHeaderBytes : -1;
  return rc;
}

// Every call but a write comes here first, except the three that neither read nor change the
// file (the sector size, the device's traits, the shared-memory barrier).
int BeforeOtherCall(JoinFile* f) {
  const int rc = Flush(f);
  f->writtenTo = -1;
  return rc;
}

int Close(sqlite3_file* file) {
  JoinFile* f = Of(file);
  const int flushed = BeforeOtherCall(f);
  const int closed = Real(f)->xClose(f->real);
  sqlite3_free(f->joined);
  f->joined = nullptr;
  return flushed != SQLITE_OK ? flushed : closed;
}

int Read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
  JoinFile* f = Of(file);
  if (const int rc = BeforeOtherCall(f); rc != SQLITE_OK) return rc;
  return Real(f)->xRead(f->real, out, amount, offset);
}

// Writes `amount` bytes at `offset` as SQLite asked, and notes where they ended.
int WriteThrough(JoinFile* f, const void* data, int amount, sqlite3_int64 offset) {
  const int rc = Real(f)->xWrite(f->real, data, amount, offset);
  f->writtenTo = rc == SQLITE_OK ? offset + amount : -1;
  return rc;
}

// The page that follows a held header goes out with it, as one write.
int WriteJoined(JoinFile* f, const void* page, int amount) {
  const sqlite3_int64 size = StoreVfs::kFrameHeaderBytes + static_cast<sqlite3_int64>(amount);
  if (size > f->joinedCapacity) {
    auto* grown = static_cast<unsigned char*>(sqlite3_realloc64(f->joined, size));
    if (!grown) {
      // No memory for the joined copy: the two writes SQLite asked for, one after the other.
      const sqlite3_int64 pageOffset = f->heldOffset + StoreVfs::kFrameHeaderBytes;
      if (const int rc = Flush(f); rc != SQLITE_OK) return rc;
      return WriteThrough(f, page, amount, pageOffset);
    }
    f->joined = grown;
    f->joinedCapacity = size;
  }
  std::memcpy(f->joined, f->header, StoreVfs::kFrameHeaderBytes);
  std::memcpy(f->joined + StoreVfs::kFrameHeaderBytes, page, static_cast<std::size_t>(amount));
  f->holding = false;
  return WriteThrough(f, f->joined, static_cast<int>(size), f->heldOffset);
}

// A header is held only when it goes on from the write before it: that is how SQLite appends
// the frames of a commit, each header and then its page, after the log's own header or the
// frame before. A commit can also end on headers: when it wrote a page twice, SQLite reads
// each frame after the first of them again and writes its header with a new checksum, and
// those headers, each after a read, go out at once.
int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  JoinFile* f = Of(file);
  if (f->holding) {
    if (offset == f->heldOffset + StoreVfs::kFrameHeaderBytes) return WriteJoined(f, data, amount);
    if (const int rc = Flush(f); rc != SQLITE_OK) return rc;
  }
  if (f->isLog && amount == StoreVfs::kFrameHeaderBytes && offset == f->writtenTo) {
    std::memcpy(f->header, data, StoreVfs::kFrameHeaderBytes);
    f->heldOffset = offset;
    f->holding = true;
    return SQLITE_OK;
  }
  return WriteThrough(f, data, amount, offset);
}

// Every other call on the file: a held header goes out first, then the call goes to the file
// below.
template <auto kMethod, typename... Args>
int Forward(sqlite3_file* file, Args... args) {
  JoinFile* f = Of(file);
  if (const int rc = BeforeOtherCall(f); rc != SQLITE_OK) return rc;
  return (Real(f)->*kMethod)(f->real, args...);
}

// These two only describe the device; they neither read nor change the file, and cannot report
// a failed write, so a held header stays held through them.
int SectorSize(sqlite3_file* file) {
  JoinFile* f = Of(file);
  return Real(f)->xSectorSize(f->real);
}

int DeviceCharacteristics(sqlite3_file* file) {
  JoinFile* f = Of(file);
  return Real(f)->xDeviceCharacteristics(f->real);
}

// The shared-memory index belongs to the main file, which never holds a header; its barrier
// touches no file. (Its other calls go through Forward.)
void ShmBarrier(sqlite3_file* file) {
  JoinFile* f = Of(file);
  Real(f)->xShmBarrier(f->real);
}

// One table per version of the unix layer's methods, so SQLite asks this file for no more than
// the file below it can do (a version 1 file has no shared memory, hence no WAL).
constexpr sqlite3_io_methods MethodsOfVersion(int version) {
  using M = sqlite3_io_methods;
  return {version,
          Close,
          Read,
          Write,
          Forward<&M::xTruncate, sqlite3_int64>,
          Forward<&M::xSync, int>,
          Forward<&M::xFileSize, sqlite3_int64*>,
          Forward<&M::xLock, int>,
          Forward<&M::xUnlock, int>,
          Forward<&M::xCheckReservedLock, int*>,
          Forward<&M::xFileControl, int, void*>,
          SectorSize,
          DeviceCharacteristics,
          Forward<&M::xShmMap, int, int, int, void volatile**>,
          Forward<&M::xShmLock, int, int, int>,
          ShmBarrier,
          Forward<&M::xShmUnmap, int>,
          Forward<&M::xFetch, sqlite3_int64, int, void**>,
          Forward<&M::xUnfetch, sqlite3_int64, void*>};
}
constexpr sqlite3_io_methods kMethods[] = {MethodsOfVersion(1), MethodsOfVersion(2),
                                           MethodsOfVersion(3)};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  JoinFile* f = Of(file);
  std::memset(f, 0, sizeof *f);
  f->writtenTo = -1;
  f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kRealOffset);
  const int rc = unixVfs->xOpen(unixVfs, name, f->real, flags, outFlags);
  if (rc != SQLITE_OK || !f->real->pMethods) {
    // SQLite calls no close on a file whose open failed; the unix layer has let go of it.
    file->pMethods = nullptr;
    return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
  }
  f->isLog = (flags & SQLITE_OPEN_WAL) != 0;
  int version = f->real->pMethods->iVersion;
  if (version < 1) version = 1;
  if (version > 3) version = 3;
  file->pMethods = &kMethods[version - 1];
  return SQLITE_OK;
}

const char* Register() {
  unixVfs = sqlite3_vfs_find("unix");
  if (!unixVfs) return nullptr;
  // The unix layer as it is (paths, deleting, time, randomness), with our open in front.
  static sqlite3_vfs vfs = *unixVfs;
  vfs.pNext = nullptr;
  vfs.zName = kVfsName;
  vfs.szOsFile = static_cast<int>(kRealOffset) + unixVfs->szOsFile;
  vfs.xOpen = Open;
  if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK) return nullptr;
  return kVfsName;
}

}  // namespace

const char* StoreVfs::Name() {
  static const char* const name = Register();
  return name;
}

}  // namespace mf
