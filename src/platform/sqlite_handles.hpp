#pragma once
// An SQLite connection and a prepared statement as owners: closed and finalized when they go.
#include <sqlite3.h>

#include <memory>

namespace mf {

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DbHandle = std::unique_ptr<sqlite3, CloseDb>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

}  // namespace mf
