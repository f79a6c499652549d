#pragma once
// Resources: assets registered by name (templates and data assets) for the whole run.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
  /// Every asset that is a T, by name. The pointers stay valid until the asset is replaced
  /// or removed.
  template <class T>
  std::vector<T*> All() const {
    std::vector<T*> out;
    for (const auto& [name, asset] : assets_) {
      if (auto* t = dynamic_cast<T*>(asset.get())) out.push_back(t);
    }
    return out;
  }
  /// Unregisters `name` (nothing when it is not registered). What referred to it by pointer
  /// is left dangling: for tests of the wiring check, before any scene is built.
  void Remove(std::string_view name);
  std::size_t size() const { return assets_.size(); }

 private:
  std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets_;
};

}  // namespace mf
