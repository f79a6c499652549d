#pragma once
// ObjectTag: the tag of a GameObject ("Untagged" until set). It reads as a string; setting it
// tells the object's scene, which keeps the objects of each tag in creation order so that tag
// queries (Scene::FindWithTag) look only at the objects that carry the tag.
#include <string>
#include <string_view>

namespace mf {

class GameObject;

class ObjectTag {
 public:
  /// The tag of an object nobody has tagged.
  static constexpr const char* kUntagged = "Untagged";
  /// The tag Scene::mainCamera looks for.
  static constexpr const char* kMainCamera = "MainCamera";

  explicit ObjectTag(GameObject& owner) : owner_(&owner) {}
  ObjectTag(const ObjectTag&) = delete;
  /// Sets the tag (a copy of the other's text).
  ObjectTag& operator=(const ObjectTag& other) { return *this = other.value_; }
  ObjectTag& operator=(std::string value);
  ObjectTag& operator=(const char* value) { return *this = std::string(value); }

  const std::string& str() const { return value_; }
  operator const std::string&() const { return value_; }
  friend bool operator==(const ObjectTag& tag, std::string_view text) { return tag.value_ == text; }

 private:
  GameObject* owner_;
  std::string value_ = kUntagged;
};

}  // namespace mf
