#pragma once
// Scene: owns every object of one scene, their routines, the object pool, the physics world
// and the UI controls. The engine runs its stages (engine.hpp gives the frame order).
//
// Changes are deferred to known points: Destroy takes effect in the removal stage at the end
// of the frame (until then the object is present for every test); objects created during a
// stage take part from the stage where they are due (start steps next frame).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_object.hpp"
#include "platform/math.hpp"
#include "platform/object_pool.hpp"
#include "platform/physics_world.hpp"
#include "platform/routine_scheduler.hpp"
#include "platform/timed_list.hpp"
#include "platform/ui_system.hpp"

namespace mf {

class Engine;
class Template;
class Camera;

class Scene {
 public:
  /// A scene of `engine`. A prototype scene holds the templates' prototypes: it never runs.
  Scene(Engine& engine, std::string name, bool prototypes = false);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  /// Unloads: every object's OnDestroy, then routines and objects go.
  ~Scene();

  const std::string& name() const { return name_; }
  Engine& engine() const { return *engine_; }
  bool isPrototypeScene() const { return prototypes_; }

  // --- making and removing objects ---
  /// A new empty object (active), optionally as a child of `parent`.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  /// A copy of a template named after it plus "(Clone)"; its creation callbacks run at once
  /// (for the parts that are active).
  GameObject& Instantiate(const Template& t, GameObject* parent = nullptr);
  GameObject& Instantiate(const Template& t, Vector3 position, float rotation,
                          GameObject* parent = nullptr);
  /// Removes `object` and its children at the end of this frame, or at the end of the first
  /// frame at least `delaySeconds` of game time later. Asking twice keeps the earlier time.
  void Destroy(GameObject& object, double delaySeconds = 0);

  // --- queries (active objects only, in creation order) ---
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const {
    for (const auto& o : objects_) {
      if (!o->activeInHierarchy()) continue;
      if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
      if (!o->activeInHierarchy()) continue;
      for (const auto& c : o->components()) {
        if (auto* t = GameObject::As<T>(*c)) out.push_back(t);
      }
    }
    return out;
  }
  /// Every object, active or not, in creation order.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  /// The first active Camera on an object tagged "MainCamera", or nullptr.
  Camera* mainCamera() const;

  ObjectPool& pool() { return pool_; }
  PhysicsWorld& physics() { return physics_; }
  const PhysicsWorld& physics() const { return physics_; }
  UiSystem& ui() { return ui_; }
  const UiSystem& ui() const { return ui_; }
  RoutineScheduler& routines() { return routines_; }
  /// How many times an object of this scene became shown or hidden in its hierarchy: a pass
  /// that depends only on what is shown can tell that nothing changed since it last looked.
  unsigned long long activityChanges() const { return activityChanges_; }

  // --- building (scene builders) ---
  /// While building, creation callbacks wait; EndBuild runs them all, in creation order.
  void BeginBuild() { building_ = true; }
  void EndBuild();

  // --- the stages, called by Engine::Tick in this order ---
  void RunStartSteps();
  void RunPhysics(float dt);
  void RunUpdates();
  void RunRoutines();
  void RunRemovals();

 private:
  friend class GameObject;
  friend class ObjectPool;
  void Wake(GameObject& object);  // creation callbacks of an object's tree (active parts)
  void WakeComponent(Component& c);
  friend class ObjectTag;
  void Retag(GameObject& object, const std::string& was);  // object.tag changed from `was`
  struct Tagged {
    std::string tag;
    std::vector<GameObject*> objects;  // in creation order, active or not
    bool losing = false;               // some are removed in this removal stage
  };
  Tagged* TaggedWith(std::string_view tag);
  const Tagged* TaggedWith(std::string_view tag) const;
  void QueueStart(Component& c);
  void Unpark(Component& c);
  void QueueUpdate(Component& c) {
    c.onUpdateList_ = true;
    newUpdaters_.push_back(&c);
  }
  void MergeUpdaters();
  void MarkRemoved(GameObject& object);
  void DropCollected();

  Engine* engine_;
  std::string name_;
  bool prototypes_;
  bool building_ = false;
  bool unloading_ = false;
  int deferWake_ = 0;  // inside Instantiate: the tree wakes when its recipe is done
  std::vector<std::unique_ptr<GameObject>> objects_;
  // Components that have not started, in the order they were added. One found on an inactive
  // object is parked: it leaves the list until its object is shown again, so hidden dialogs
  // and pooled objects cost the start stage nothing.
  std::vector<Component*> pendingStart_;
  // The objects of each tag other than "Untagged" (a handful of tags in a game).
  std::vector<Tagged> tagged_;
  static constexpr std::size_t kNoTag = static_cast<std::size_t>(-1);
  mutable std::size_t mainCameraTag_ = kNoTag;  // where "MainCamera" is in tagged_, once found
  unsigned long long attachCount_ = 0;
  unsigned long long activityChanges_ = 0;
  bool inStartStage_ = false;
  std::size_t startAt_ = 0, startEnd_ = 0;  // the start stage's place and end in pendingStart_
  // The components whose class has an update, on objects of any activity, in the order the
  // updates run (their objects' creation order, then their order on the object); those
  // added since the last frame stage wait beside them, so the list never changes mid-stage.
  std::vector<Component*> updaters_;
  std::vector<Component*> newUpdaters_;
  struct TimedRemoval {
    Ref<GameObject> object;
    double due;
  };
  TimedList<TimedRemoval> timedRemovals_;
  std::vector<GameObject*> removeNow_;
  std::vector<GameObject*> collected_;  // removal stage scratch
  std::vector<GameObject*> bereaved_;   // parents that lose children in this removal stage
  std::vector<std::size_t> removedAt_;  // places in objects_ of the collected objects
  RoutineScheduler routines_;
  PhysicsWorld physics_;
  UiSystem ui_;
  ObjectPool pool_;
};

}  // namespace mf
