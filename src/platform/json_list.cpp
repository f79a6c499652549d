#include "platform/json_list.hpp"

#include <nlohmann/json.hpp>

namespace mf {

std::string WriteStringList(const std::vector<std::string>& items) {
  // dump() throws on bad UTF-8 by default; a name typed by the player must never take the game
  // down on save, so such bytes are replaced instead.
  return nlohmann::json(items).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<std::vector<std::string>> ReadStringList(const std::string& json) {
  try {
    // allow_exceptions=false: a bad text gives a "discarded" value instead of a throw.
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (!parsed.is_array()) return std::nullopt;
    std::vector<std::string> items;
    items.reserve(parsed.size());
    for (const nlohmann::json& item : parsed) {
      if (!item.is_string()) return std::nullopt;
      items.push_back(item.get<std::string>());
    }
    return items;
  } catch (const std::exception&) {
    // Only out-of-memory can get here; a list we cannot hold is as good as unreadable.
    return std::nullopt;
  }
}

}  // namespace mf
