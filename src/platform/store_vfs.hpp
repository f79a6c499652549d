#pragma once
// StoreVfs: the file layer the store opens its SQLite file through. It is SQLite's own unix
// layer with one change, on the write-ahead log alone: SQLite writes each frame of the log as
// two writes, the frame's 24-byte header and then its page at the very next offset, and this
// layer makes them one write.
//
// Why: the game commits on every coin change (a few thousand commits in a half-hour bot run),
// and each commit is one frame. Two system calls a commit were a tenth of the run's time; one
// costs half of that. Nothing else about the file changes: the same bytes land at the same
// offsets, so any SQLite (the sqlite3 shell, older builds) reads the file as before.
//
// Crash safety is SQLite's own. A frame header is held back only until the next call on that
// log file: a write right after it is joined to it, and any other call (a write elsewhere, a
// read, a sync, a truncate, a size, a lock, a file control, the close) writes the header out
// first. SQLite never ends a commit on a header (the page follows it in the same frame), so no
// commit is held back past the call that completes it, and a process killed at any moment
// leaves the log as SQLite alone would have left it, or with less of a torn frame (a torn frame
// fails its checksum, and the log ends before it, as SQLite's recovery always reads it).
namespace mf {

class StoreVfs {
 public:
  /// The layer's name for sqlite3_open_v2, registered (not as the default) on the first call.
  /// Null when SQLite has no unix layer to build on: then open with SQLite's default.
  static const char* Name();
  /// The size of the log's frame header, the write that is held for the page after it.
  static constexpr int kFrameHeaderBytes = 24;
};

}  // namespace mf
