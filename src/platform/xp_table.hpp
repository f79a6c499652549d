#pragma once
// XPTable: named tables of XP values, one value per level (the first for level 1).
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.hpp"

namespace mf {

class XPTable : public Component {
 public:
  struct Table {
    std::string name;
    std::vector<float> values;
  };
  std::vector<Table> tables;

  /// The n-th value (counting from 1) of the first table named exactly `tableName`. An unknown
  /// name writes an error line and gives -1. A level outside the table (below 1 or past its
  /// end) also gives -1, with an error line.
  float GetValue(std::string_view tableName, int level) const;
  /// How many levels the first table of that name holds (0 when there is none).
  int LevelCount(std::string_view tableName) const;
};

}  // namespace mf
