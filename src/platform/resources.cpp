/*
 * Looks up and erases assets by name; the map owns them, so erasing destroys the asset.
 */
#include "platform/resources.hpp"

namespace mf {

Asset* Resources::Load(std::string_view name) const {
  auto it = assets_.find(name);
  return it == assets_.end() ? nullptr : it->second.get();
}

void Resources::Remove(std::string_view name) {
  if (auto it = assets_.find(name); it != assets_.end()) assets_.erase(it);
}

}  // namespace mf
