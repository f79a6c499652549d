/*
 * Searches kSortingLayers in order; an unmatched name gets 1, "Default".
 */
#include "platform/sprite_renderer.hpp"

namespace mf {

int SortingLayerIndex(const std::string& name) {
  int i = 0;
  for (const char* layer : kSortingLayers) {
    if (name == layer) return i;
    ++i;
  }
  return 1;
}

}  // namespace mf
