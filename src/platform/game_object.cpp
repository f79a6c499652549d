/*
 * Keeps each object's active flag in step with its ancestors and converts between local and world
 * transforms by walking parent links. SetActive and SetParent both end in RefreshActive, which
 * carries the result down through the children. Components reach the scene's wake, start and
 * update handling through AttachComponent; those on an object shown later are woken from
 * RefreshActive. World rotation and scale are computed from the local fields on each call, so
 * moving a parent needs no write to its children.
 */
#include "platform/game_object.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/engine.hpp"
#include "platform/scene.hpp"

namespace mf {

namespace ref_detail {
// Returns a reference to the object's own member, so a caller that must outlive the object has to
// copy the shared_ptr.
const std::shared_ptr<LifeToken>& LifeOf(const GameObject& object) {
  return object.life_;
}
const std::shared_ptr<LifeToken>& LifeOf(const Component& component) {
  return LifeOf(component.gameObject());
}
}  // namespace ref_detail

// --- GameObject ---

GameObject::GameObject(Scene& scene, std::string name_, unsigned long long serial)
    : name(std::move(name_)),
      scene_(&scene),
      transform_(*this),
      life_(std::make_shared<LifeToken>()),
      serial_(serial) {}

// The token is cleared before the first component goes, so code run by component destructors
// already reads alive() as false. Copies of the shared token held elsewhere stay readable after
// the object is gone.
GameObject::~GameObject() {
  life_->alive = false;
  // Last added goes first, and each is out of the list before its destructor runs, so a
  // destructor that looks at its object's components (a body unhooking its shapes) sees only
  // live ones.
  while (!components_.empty()) {
    std::unique_ptr<Component> last = std::move(components_.back());
    components_.pop_back();
    last.reset();
  }
}

bool GameObject::isPrototype() const {
  return scene_->isPrototypeScene();
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, bool updates,
                                 bool triggerHandler) {
  // Taken before the move below; the component stays at the same heap address when its unique_ptr
  // goes into the vector.
  Component& c = *component;
  c.owner_ = this;
  c.engine_ = &scene_->engine();
  c.slot_ = static_cast<std::uint32_t>(components_.size());
  // Tested before push_back, so size() is still this component's slot: the third one has slot 2
  // and sets bit value 4. Shifting a 64-bit value by 64 or more would be undefined, hence the
  // limit.
  if (triggerHandler && components_.size() < 64)
    triggerHandlers_ |= std::uint64_t{1} << components_.size();
  components_.push_back(std::move(component));
  c.OnAttached();
  // Components of a prototype are attached but never woken, started or updated.
  if (isPrototype()) return;
  if (awake_ && activeInHierarchy_) scene_->WakeComponent(c);
  scene_->QueueStart(c);
  if (updates) scene_->QueueUpdate(c);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  GameObject* parent = transform_.parent_;
  RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

// The parent's new state must already be settled, which is why this works from the top down.
// Children are visited even when this object's flag stays the same; a child whose own result is
// unchanged does no work besides passing the call on.
void GameObject::RefreshActive(bool parentActive) {
  const bool now = activeSelf_ && parentActive;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    ++scene_->activityChanges_;
    if (!now) {
      ++activation_;  // routines of the earlier activation end
    } else if (!isPrototype()) {
      // Components of an object first shown now have their creation callback.
      if (awake_) {
        // Indexed, with the size read again each turn: a callback that adds a component may
        // reallocate the vector, which would invalidate iterators. Both loops run in the order
        // added, and all wakes finish before the first unpark.
        for (std::size_t i = 0; i < components_.size(); ++i) scene_->WakeComponent(*components_[i]);
      }
      for (std::size_t i = 0; i < components_.size(); ++i) scene_->Unpark(*components_[i]);
    }
    if (now && shapes_) scene_->physics().ShapesShown(*this);
  }
  for (GameObject* child : transform_.children_) child->RefreshActive(activeInHierarchy_);
}

// --- Transform ---

namespace {
// Positive degrees turn from +x toward +y, so (1, 0) by 90 gives (0, 1). Zero skips the
// trigonometry and returns the input exactly.
Vector2 Rotate(Vector2 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

// Scales, turns, then shifts, and repeats this in each ancestor. With scale 2, rotation 90 and
// position (5, 0), local (1, 0) becomes (2, 0), then (0, 2), then (5, 2). The turn leaves z alone.
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 scaled{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
  Vector2 r = Rotate(scaled.xy(), localRotation);
  Vector3 p{localPosition.x + r.x, localPosition.y + r.y, localPosition.z + scaled.z};
  return parent_ ? parent_->transform().TransformPoint(p) : p;
}

// Requires a parent: parent_ is dereferenced without a test.
Vector3 Transform::PositionUnderParent() const {
  return parent_->transform().TransformPoint(localPosition);
}

void Transform::SetPosition(Vector3 world) {
  if (!parent_) {
    localPosition = world;
    return;
  }
  const Transform& p = parent_->transform();
  if (!p.parent_ && p.localRotation == 0 && p.localScale == Vector3::one()) {
    // Under an unrotated, unscaled root (the canvas, which every label and coin lives under):
    // the general steps below make these very sums there (no turn, a division by 1).
    const Vector3 o = p.localPosition;
    localPosition = {world.x - o.x, world.y - o.y, world.z - o.z};
    return;
  }
  Vector3 origin = p.position();
  Vector3 s = p.lossyScale();
  Vector2 d = Rotate((world - origin).xy(), -p.rotation());
  // An axis scaled to 0 maps every local value to the same place, so 0 is stored instead of
  // dividing by zero. Otherwise, with the parent at (10, 0), scale 2 and no turn, world (16, 4)
  // gives the offset (6, 4) and local (3, 2).
  localPosition = {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0,
                   s.z != 0 ? (world.z - origin.z) / s.z : 0};
}

// The result is rebuilt from the stored local position, so rounding can make it differ slightly
// from the requested one.
Vector3 Transform::MoveTo(Vector3 world) {
  const Transform* p = parent_ ? &parent_->transform() : nullptr;
  if (p && !p->parent_ && p->localRotation == 0 && p->localScale == Vector3::one()) {
    // Under an unrotated, unscaled root (the canvas): the sums SetPosition and position()
    // make there, in the same order, so the result is theirs to the bit.
    const Vector3 o = p->localPosition;
    localPosition = {world.x - o.x, world.y - o.y, world.z - o.z};
    return {o.x + localPosition.x, o.y + localPosition.y, o.z + localPosition.z};
  }
  SetPosition(world);
  return position();
}

// A plain sum up the chain, not wrapped: 300 under a parent at 100 reads 400.
float Transform::rotation() const {
  return localRotation + (parent_ ? parent_->transform().rotation() : 0.0f);
}

void Transform::SetRotation(float worldDegrees) {
  localRotation = worldDegrees - (parent_ ? parent_->transform().rotation() : 0.0f);
}

Vector2 Transform::up() const {
  return Rotate({0, 1}, rotation());
}
Vector2 Transform::right() const {
  return Rotate({1, 0}, rotation());
}

Vector3 Transform::lossyScale() const {
  if (!parent_) return localScale;
  Vector3 p = parent_->transform().lossyScale();
  return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

// The walk starts at the owner, so an object counts as its own child here.
bool Transform::IsChildOf(const GameObject& ancestor) const {
  for (const GameObject* o = owner_; o; o = o->transform().parent()) {
    if (o == &ancestor) return true;
  }
  return false;
}

void Transform::SetParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  MF_ASSERT(!parent || &parent->scene() == &owner_->scene(), "parent in another scene");
  // World values must be read while the old parent is still linked. Scale is not among them:
  // localScale stays as it is, so the world scale follows the new parent.
  Vector3 worldPos = position();
  float worldRot = rotation();
  if (parent_) std::erase(parent_->transform_.children_, owner_);
  parent_ = parent;
  if (parent_) parent_->transform_.children_.push_back(owner_);
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
  }
  owner_->RefreshActive(parent_ ? parent_->activeInHierarchy() : true);
}

GameObject& Transform::GetChild(int index) const {
  MF_ASSERT(index >= 0 && index < childCount(), "child index out of range");
  return *children_[static_cast<std::size_t>(index)];
}

// Looks at direct children only; among equal names the first in child order wins.
GameObject* Transform::Find(std::string_view name) const {
  for (GameObject* c : children_) {
    if (c->name == name) return c;
  }
  return nullptr;
}

// --- Component ---

std::uint32_t Component::NewClassIndex() {
  // Index 0 is left for a component whose class was never numbered.
  static std::atomic<std::uint32_t> next{0};
  // The atomic increment gives concurrent callers different numbers, starting from 1.
  return ++next;
}

Transform& Component::transform() const {
  return owner_->transform();
}
Scene& Component::scene() const {
  return owner_->scene();
}

bool Component::CanStartRoutines() const {
  return owner_->activeInHierarchy() && !owner_->isPrototype();
}

void Component::StartRoutine(Routine routine) {
  if (!CanStartRoutines()) {
    engine().log.Error("a routine cannot start on the inactive object '" + owner_->name + "'");
    return;
  }
  scene().routines().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
  scene().routines().StopAll(*this);
}

}  // namespace mf
