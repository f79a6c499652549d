#pragma once
// StoreVfs: the file layer the store opens its SQLite file through. It is SQLite's own unix
// layer with one change, on the write-ahead log alone: SQLite writes each frame of the log as
// two writes, the frame's 24-byte header and then its page at the very next offset, and this
// layer makes them one write.
//
// Why: the game commits on every coin change (a few thousand commits in a half-hour bot run),
// each commit is one frame, and each write a system call: the log's writes were 8 % of the bot
// run's time, and half as many calls take about two fifths of that off. Nothing else about the
// file changes: the same bytes land at the same offsets, so any SQLite (the sqlite3 shell,
// older builds) reads the file as before.
//
// Crash safety is SQLite's own. A header is held only when it goes on from the write just
// before it (the log's own header, or the page of the frame before), which is how SQLite
// appends a frame, and only until the next call on that log file: the page right after it is
// joined to it, and any other call (a write elsewhere, a read, a sync, a truncate, a size, a
// lock, a file control, the close) writes the header out first. A commit that ends on headers
// (SQLite rewriting the checksums of frames it wrote earlier in the commit) reads each frame
// before writing its header, so those headers are never held. No commit is thus held back
// past the call that completes it, and a process killed at any moment leaves the log as SQLite
// alone would have left it, or with less of a torn frame (a torn frame fails its checksum,
// and SQLite's recovery reads the log up to it).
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
