#pragma once
// SlotState: whether a board slot holds an item. The values are part of the saved game's
// vocabulary, so they are fixed.
#include <cstdint>

namespace mf {

enum class SlotState : std::int32_t { Empty = 0, Full = 1 };

}  // namespace mf
