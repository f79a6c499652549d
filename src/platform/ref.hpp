#pragma once
// Ref<T>: a checked reference to a scene object or a component.
//
// Every object carries a life token. A Ref keeps the token alive, not the object: once the
// object has been removed (at the end of the frame in which Destroy was asked for), the Ref
// tests false, compares equal to nullptr and get() returns nullptr. Dereferencing a dead Ref is
// a programmer error and stops the program with a message.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/assert.hpp"

namespace mf {

class GameObject;
class Component;

/// Shared by an object and every Ref to it (or to one of its components).
struct LifeToken {
  bool alive = true;
};

namespace ref_detail {
const std::shared_ptr<LifeToken>& LifeOf(const GameObject& object);
const std::shared_ptr<LifeToken>& LifeOf(const Component& component);
}  // namespace ref_detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a Ref is set to none like a pointer
  Ref(T* target) {        // NOLINT: taking a Ref of a live object is always safe
    if (target) {
      ptr_ = target;
      life_ = ref_detail::LifeOf(*target);
    }
  }
  Ref(T& target) : Ref(&target) {}  // NOLINT

  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.get()), life_(other.life()) {}  // NOLINT

  /// True while the object is present (not yet removed).
  bool alive() const { return ptr_ != nullptr && life_ && life_->alive; }
  explicit operator bool() const { return alive(); }

  /// The target, or nullptr once it is gone.
  T* get() const { return alive() ? ptr_ : nullptr; }
  T* operator->() const {
    MF_ASSERT(alive(), "dereferenced a Ref whose object was removed");
    return ptr_;
  }
  T& operator*() const {
    MF_ASSERT(alive(), "dereferenced a Ref whose object was removed");
    return *ptr_;
  }

  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

  const std::shared_ptr<LifeToken>& life() const { return life_; }

  friend bool operator==(const Ref& a, std::nullptr_t) { return !a.alive(); }
  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return a.get() == b.get();
  }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

/// A Ref<T> from a Ref to a base class, checked: none when the target is not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& from) {
  return Ref<T>(dynamic_cast<T*>(from.get()));
}

}  // namespace mf
