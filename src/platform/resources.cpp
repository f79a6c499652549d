#include "platform/resources.hpp"

namespace mf {

Asset* Resources::Load(std::string_view name) const {
  auto it = assets_.find(name);
  return it == assets_.end() ? nullptr : it->second.get();
}

}  // namespace mf
