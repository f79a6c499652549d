#pragma once
// Transform: where an object stands. Local position (world units, z kept for depth), rotation
// about z in degrees, local scale, and the parent/children links. World values are worked
// out on demand from the parents, so moving a parent moves its children at once.
#include <string_view>
#include <vector>

#include "platform/math.hpp"

namespace mf {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vector3 localPosition;
  float localRotation = 0;  ///< degrees about z, counter-clockwise
  Vector3 localScale = Vector3::one();

  /// World position: the parents' positions, rotations and scales applied to localPosition.
  Vector3 position() const { return parent_ ? PositionUnderParent() : localPosition; }
  /// Sets localPosition so that the world position becomes `world`.
  void SetPosition(Vector3 world);
  /// SetPosition(world), then returns position(): the world position as it now reads, which
  /// may differ from `world` by rounding. One call for a pass that moves thousands of objects.
  Vector3 MoveTo(Vector3 world);
  /// World rotation about z, in degrees.
  float rotation() const;
  void SetRotation(float worldDegrees);
  /// The object's own axes in world space (unit vectors): up() is local +y, right() local +x.
  Vector2 up() const;
  Vector2 right() const;
  /// World scale (the product of the local scales up the chain).
  Vector3 lossyScale() const;
  /// Maps a point given in this object's local space to world space.
  Vector3 TransformPoint(Vector3 local) const;

  GameObject& gameObject() const { return *owner_; }
  /// The parent object, or nullptr for a root.
  GameObject* parent() const { return parent_; }
  /// Re-parents this object (nullptr makes it a root). With keepWorld the world position,
  /// rotation are kept; otherwise the local values are kept as they are.
  void SetParent(GameObject* parent, bool keepWorld = false);
  /// Whether this object is `ancestor` or lies somewhere under it.
  bool IsChildOf(const GameObject& ancestor) const;
  int childCount() const { return static_cast<int>(children_.size()); }
  /// Child at index (0 is the first); the index must be in range.
  GameObject& GetChild(int index) const;
  /// The first direct child with exactly this name, or nullptr.
  GameObject* Find(std::string_view name) const;
  const std::vector<GameObject*>& children() const { return children_; }

 private:
  friend class GameObject;
  friend class Scene;
  // position() of an object with a parent; a root's is its local position, read inline since
  // updates ask for positions many times a frame.
  Vector3 PositionUnderParent() const;
  GameObject* owner_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
};

}  // namespace mf
