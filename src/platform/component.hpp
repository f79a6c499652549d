#pragma once
// Component: the one base class of everything that lives on a scene object.
//
// Lifecycle callbacks, called by the engine (see engine.hpp for the frame order):
//  - OnAttached(): at once when the component is added to its object (engine services use it
//    to register shapes and controls; game code rarely needs it);
//  - Awake():   creation callback, once, when the object is first active in a built scene
//    (objects made inactive have theirs when first shown);
//  - Start():   start step, once, before the component's first update;
//  - Update():  every frame while enabled on an active object;
//  - OnTriggerEnter2D(other): a physics shape began to overlap a trigger shape of this object;
//  - OnDestroy(): the object is being removed (also when its scene is unloaded).
// A disabled component (`enabled` false) runs neither its start step nor updates; it
// starts in the first frame after it is enabled.
//
// Component's own Update and OnTriggerEnter2D do nothing, and a class that does not override
// one is never called for it: GameObject::AddComponent<T> sees at compile time which of the
// two T overrides, so the frame stage and the physics pass over the others (most components,
// pictures and shapes, have neither). Calling the base's from an override is harmless.
#include <cstdint>
#include <memory>

#include "platform/ref.hpp"
#include "platform/routine.hpp"

namespace mf {

class GameObject;
class Transform;
class Scene;
class Engine;
class Collider2D;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual void OnAttached() {}
  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnDestroy() {}

  /// Switches updates (and a pending start step) on and off.
  bool enabled = true;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  /// The scene the object lives in. Prototype objects of templates live in a scene that never
  /// runs, so their components never see a frame.
  Scene& scene() const;
  /// Kept beside the owner when the component is added: updates ask for the clock and the
  /// store through it many times a frame, so it is one read, not a call through the scene.
  Engine& engine() const { return *engine_; }

  /// Runs `routine` at once up to its first wait, then on from the routine stage of later frames.
  /// It ends when it returns or when this object is removed or deactivated. Where routines
  /// cannot start (see CanStartRoutines) it logs an error and does nothing.
  void StartRoutine(Routine routine);
  /// Whether StartRoutine would start one: the object is shown and no template's prototype.
  bool CanStartRoutines() const;
  /// Ends every routine started on this component.
  void StopAllRoutines();

  bool started() const { return started_; }

  /// A small number for the component's own class, given when it is added (the same for every
  /// component of that class in the process); component lookups remember per number whether
  /// the class is the one asked for.
  std::uint32_t classIndex() const { return classIndex_; }
  /// The number for class T (made on first use).
  template <class T>
  static std::uint32_t ClassIndexOf() {
    static const std::uint32_t index = NewClassIndex();
    return index;
  }

 private:
  friend class GameObject;
  friend class Scene;
  friend class PhysicsWorld;
  GameObject* owner_ = nullptr;
  Engine* engine_ = nullptr;  // the owner's scene's engine
  bool awoken_ = false;
  bool started_ = false;
  bool parked_ = false;        // waits to start on an inactive object, off the scene's start list
  bool onStartList_ = false;   // in the scene's list of components that have not started
  bool onUpdateList_ = false;  // in the scene's list of updates
  std::uint32_t classIndex_ = 0;
  std::uint32_t slot_ = 0;             // its place among its object's components
  unsigned long long attachedAs_ = 0;  // when it was added: start steps run in this order
  static std::uint32_t NewClassIndex();
};

}  // namespace mf
