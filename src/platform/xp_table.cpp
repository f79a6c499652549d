/*
 * Reads per-level values out of tables found by a linear search on the name. Both methods share
 * that search, but only GetValue logs a failure; LevelCount stays silent, so a caller can use it
 * to test a level first.
 */
#include "platform/xp_table.hpp"

#include "platform/engine.hpp"

namespace mf {

namespace {
const XPTable::Table* FindTable(const std::vector<XPTable::Table>& tables, std::string_view name) {
  for (const XPTable::Table& t : tables) {
    if (t.name == name) return &t;
  }
  return nullptr;
}
}  // namespace

float XPTable::GetValue(std::string_view tableName, int level) const {
  const Table* table = FindTable(tables, tableName);
  if (!table) {
    engine().log.Error("XPTable: no table named '" + std::string(tableName) + "'");
    return -1;
  }
  const int count = static_cast<int>(table->values.size());
  // An empty table has count 0, so every level is refused here before the index below is formed.
  if (level < 1 || level > count) {
    engine().log.Error("XPTable: level " + std::to_string(level) + " is outside table '" +
                       table->name + "' (1.." + std::to_string(count) + ")");
    return -1;
  }
  return table->values[static_cast<std::size_t>(level - 1)];
}

int XPTable::LevelCount(std::string_view tableName) const {
  const Table* table = FindTable(tables, tableName);
  return table ? static_cast<int>(table->values.size()) : 0;
}

}  // namespace mf
