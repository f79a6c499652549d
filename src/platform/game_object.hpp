#pragma once
// GameObject: a node of a scene. It has a name, a tag, a layer, its own active flag, a
// transform and its components in the order they were added. The scene owns every object
// (Scene::CreateObject, Scene::Instantiate); an object owns its components.
//
// Active: an object takes part in the frame only when it and all its parents are active
// (activeInHierarchy). Deactivating an object ends the routines of its components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/assert.hpp"
#include "platform/component.hpp"
#include "platform/object_tag.hpp"
#include "platform/ref.hpp"
#include "platform/transform.hpp"

namespace mf {

class Scene;
class Template;

class GameObject {
 public:
  GameObject(Scene& scene, std::string name, unsigned long long serial);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  std::string name;
  /// "Untagged" until set; see object_tag.hpp.
  ObjectTag tag{*this};
  /// Physics/query layer by name; "IgnoreRaycast" is skipped by point queries.
  std::string layer = "Default";

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Shows or hides the object (and so its children). Hiding ends its routines.
  void SetActive(bool active);

  /// Adds a component. On an object that has already had its creation callback, the
  /// component's Awake runs at once; its Start runs before its first frame. Whether T has a
  /// update or a trigger handler of its own is read from its type here (component.hpp).
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "a component derives from Component");
    // &T::Update names Component's own exactly when no class from T up overrides it.
    constexpr bool updates = !std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>;
    constexpr bool triggerHandler =
        !std::is_same_v<decltype(&T::OnTriggerEnter2D), decltype(&Component::OnTriggerEnter2D)>;
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    ref.classIndex_ = Component::ClassIndexOf<T>();
    AttachComponent(std::move(component), updates, triggerHandler);
    return ref;
  }
  /// The first component of type T (or derived from it), or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = As<T>(*c)) return t;
    }
    return nullptr;
  }
  /// `c` as a T (its class is T or derives from it), or nullptr. As dynamic_cast, but whether a
  /// class is a T is worked out once per class: the frame asks thousands of times a second,
  /// and a cast that fails walks the whole class tree.
  template <class T>
  static T* As(Component& c) {
    thread_local std::vector<std::uint8_t> known;  // by class index: 0 not yet asked, 1 no, 2 yes
    const std::uint32_t index = c.classIndex();
    if (index == 0) return dynamic_cast<T*>(&c);  // never numbered: no answer to keep
    if (index >= known.size()) known.resize(index + 1, 0);
    std::uint8_t& answer = known[index];
    if (answer == 0) answer = dynamic_cast<T*>(&c) ? 2 : 1;
    if (answer == 1) return nullptr;
    if constexpr (requires(Component * p) { static_cast<T*>(p); }) {
      return static_cast<T*>(&c);
    } else {
      return dynamic_cast<T*>(&c);  // T is not a Component (an interface beside it)
    }
  }
  /// The first T on this object or, depth first in child order, on its descendants. With
  /// includeInactive false, inactive objects are skipped.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !isPrototype()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (GameObject* child : transform_.children()) {
      if (!includeInactive && !child->activeSelf()) continue;
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeSelf_) return;
    for (const auto& c : components_) {
      if (auto* t = As<T>(*c)) out.push_back(t);
    }
    for (GameObject* child : transform_.children())
      child->GetComponentsInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Creation order within the engine: a smaller serial was made earlier.
  unsigned long long serial() const { return serial_; }
  /// True until the end of the frame in which the object was removed.
  bool alive() const { return life_->alive; }
  /// Asked to be removed (Destroy) but still present until the end of the frame.
  bool removalPending() const { return removalPending_; }
  /// Objects of a template's prototype: inactive, outside every running scene.
  bool isPrototype() const;
  /// The template this object was made from (Instantiate / the pool), or nullptr.
  const Template* sourceTemplate() const { return sourceTemplate_; }

  /// Changes each time the object stops being active in its hierarchy; routines started
  /// before the change belong to an earlier activation and end.
  unsigned activation() const { return activation_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class ObjectPool;
  friend class PhysicsWorld;
  friend const std::shared_ptr<LifeToken>& ref_detail::LifeOf(const GameObject&);
  void AttachComponent(std::unique_ptr<Component> component, bool updates, bool triggerHandler);
  void RefreshActive(bool parentActive);

  // Asks the cache for what each frame stage reads of thousands of objects (the active flags
  // and the transform, side by side below) a few objects ahead of the stage's loop.
  void Prefetch() const {
    __builtin_prefetch(&activation_);
    __builtin_prefetch(&transform_.parent_);
  }

  Scene* scene_;
  // Read by every stage for every object, so kept together.
  unsigned activation_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  // Shapes registered with the physics world: it is told when the object is shown again, so
  // its step walks only the shapes of shown objects.
  std::uint16_t shapes_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<LifeToken> life_;
  unsigned long long serial_;
  const Template* sourceTemplate_ = nullptr;
  bool awake_ = false;  // creation callbacks have run (or will run at once for new components)
  bool removalPending_ = false;
  bool collected_ = false;  // being removed in this removal stage
  bool losingChildren_ = false;
  // Bit i: component i has a trigger handler of its own. Components past the 64th are always
  // called.
  std::uint64_t triggerHandlers_ = 0;
  bool pooled_ = false;    // made by the object pool
  bool inPool_ = false;    // released to the pool, waiting for reuse
  unsigned poolLife_ = 0;  // how many times the pool has handed it out
};

}  // namespace mf
