#pragma once
// Resources: assets registered by name (templates and data assets) for the whole run.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/asset.hpp"

namespace mf {

class Resources {
 public:
  /// Registers `asset` under its name, replacing one of the same name; returns it.
  template <class T>
  T& Add(std::unique_ptr<T> asset) {
    T& ref = *asset;
    assets_[asset->name] = std::move(asset);
    return ref;
  }
  /// The asset registered under `name`, or nullptr.
  Asset* Load(std::string_view name) const;
  /// The asset under `name` if it is a T, else nullptr.
  template <class T>
  T* Load(std::string_view name) const {
    return dynamic_cast<T*>(Load(name));
  }
  std::size_t size() const { return assets_.size(); }

 private:
  std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets_;
};

}  // namespace mf
