#pragma once
// The store's open connection and the statements a save runs, prepared once when the store
// opens (prefs_open.cpp) and used by every save (prefs.cpp).
#include "platform/prefs.hpp"
#include "platform/sqlite_handles.hpp"

namespace mf {

struct Prefs::Db {
  // Declared first so it is closed last, after the statements are finalized.
  DbHandle handle;
  Statement begin;
  Statement upsert;
  Statement commit;
  Statement rollback;
};

}  // namespace mf
