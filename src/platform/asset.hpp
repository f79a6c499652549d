#pragma once
// Asset: anything registered by name with Resources: templates and data assets (the item
// catalogue, the reward list, ...). Assets live as long as the engine.
#include <string>

namespace mf {

class Asset {
 public:
  explicit Asset(std::string name_) : name(std::move(name_)) {}
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;
  virtual ~Asset() = default;
  std::string name;
};

}  // namespace mf
