#include "platform/scene.hpp"

#include <algorithm>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/template.hpp"

namespace mf {

namespace {
constexpr std::string_view kUntagged = ObjectTag::kUntagged;
}  // namespace

Scene::Scene(Engine& engine, std::string name, bool prototypes)
    : engine_(&engine),
      name_(std::move(name)),
      prototypes_(prototypes),
      routines_(engine.time),
      ui_(*this),
      pool_(*this) {}

Scene::~Scene() {
  unloading_ = true;
  // The whole scene goes: every creation-moment component hears OnDestroy while all objects
  // are still present, then routines end before the objects (and their components) go.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    for (std::size_t j = 0; j < o.components_.size(); ++j) {
      Component& c = *o.components_[j];
      if (c.awoken_) c.OnDestroy();
    }
  }
  for (auto& o : objects_) o->life_->alive = false;
  routines_.Clear();
  pendingStart_.clear();
  tagged_.clear();
  mainCameraTag_ = kNoTag;
  updaters_.clear();
  newUpdaters_.clear();
  objects_.clear();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name), engine_->NextSerial());
  GameObject& o = *object;
  o.awake_ = !prototypes_ && !building_ && deferWake_ == 0;
  objects_.push_back(std::move(object));
  if (parent) o.transform().SetParent(parent);
  return o;
}

GameObject& Scene::Instantiate(const Template& t, GameObject* parent) {
  ++deferWake_;
  GameObject& root = CreateObject(t.name + "(Clone)", parent);
  root.sourceTemplate_ = &t;
  t.Fill(root);
  --deferWake_;
  if (!prototypes_ && !building_ && deferWake_ == 0) Wake(root);
  return root;
}

GameObject& Scene::Instantiate(const Template& t, Vector3 position, float rotation,
                               GameObject* parent) {
  ++deferWake_;
  GameObject& root = CreateObject(t.name + "(Clone)", parent);
  root.sourceTemplate_ = &t;
  t.Fill(root);
  root.transform().SetPosition(position);
  root.transform().SetRotation(rotation);
  --deferWake_;
  if (!prototypes_ && !building_ && deferWake_ == 0) Wake(root);
  return root;
}

void Scene::Wake(GameObject& object) {
  object.awake_ = true;
  if (object.activeInHierarchy()) {
    for (std::size_t i = 0; i < object.components_.size(); ++i)
      WakeComponent(*object.components_[i]);
  }
  // Index loop: a creation callback may add children.
  for (std::size_t i = 0; i < object.transform().children_.size(); ++i) {
    Wake(*object.transform().children_[i]);
  }
}

void Scene::WakeComponent(Component& c) {
  if (c.awoken_ || prototypes_) return;
  c.awoken_ = true;
  c.Awake();
}

void Scene::EndBuild() {
  building_ = false;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (o.awake_) continue;
    o.awake_ = true;
    if (!o.activeInHierarchy()) continue;
    for (std::size_t j = 0; j < o.components_.size(); ++j) WakeComponent(*o.components_[j]);
  }
}

void Scene::Destroy(GameObject& object, double delaySeconds) {
  if (unloading_ || prototypes_) return;
  MF_ASSERT(&object.scene() == this, "Destroy on an object of another scene");
  if (delaySeconds > 0) {
    timedRemovals_.Add({Ref<GameObject>(object), engine_->time.time + delaySeconds});
    return;
  }
  if (object.removalPending_) return;
  object.removalPending_ = true;
  removeNow_.push_back(&object);
}

GameObject* Scene::Find(std::string_view name) const {
  for (const auto& o : objects_) {
    if (o->activeInHierarchy() && o->name == name) return o.get();
  }
  return nullptr;
}

Scene::Tagged* Scene::TaggedWith(std::string_view tag) {
  for (Tagged& t : tagged_) {
    if (t.tag == tag) return &t;
  }
  return nullptr;
}

const Scene::Tagged* Scene::TaggedWith(std::string_view tag) const {
  for (const Tagged& t : tagged_) {
    if (t.tag == tag) return &t;
  }
  return nullptr;
}

void Scene::Retag(GameObject& object, const std::string& was) {
  if (Tagged* from = TaggedWith(was)) std::erase(from->objects, &object);
  const std::string& now = object.tag.str();
  if (now == kUntagged || object.collected_) return;  // one being removed is not listed again
  Tagged* to = TaggedWith(now);
  if (!to) to = &tagged_.emplace_back(Tagged{now, {}, false});
  std::vector<GameObject*>& list = to->objects;
  // Tags are set as objects are made, so nearly always at the end.
  if (list.empty() || list.back()->serial_ < object.serial_) {
    list.push_back(&object);
  } else {
    list.insert(std::upper_bound(list.begin(), list.end(), object.serial_,
                                 [](unsigned long long serial, const GameObject* o) {
                                   return serial < o->serial_;
                                 }),
                &object);
  }
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  if (tag == kUntagged) {
    for (const auto& o : objects_) {
      if (o->activeInHierarchy() && o->tag == tag) return o.get();
    }
    return nullptr;
  }
  if (const Tagged* t = TaggedWith(tag)) {
    for (GameObject* o : t->objects) {
      if (o->activeInHierarchy()) return o;
    }
  }
  return nullptr;
}

void Scene::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  out.clear();
  if (tag == kUntagged) {
    for (const auto& o : objects_) {
      if (o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
    }
    return;
  }
  if (const Tagged* t = TaggedWith(tag)) {
    for (GameObject* o : t->objects) {
      if (o->activeInHierarchy()) out.push_back(o);
    }
  }
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  FindGameObjectsWithTag(tag, out);
  return out;
}

Camera* Scene::mainCamera() const {
  // Asked several times a frame. A tag's entry keeps its place in tagged_ once made (entries
  // are only added, until the scene goes), so its index is looked up by name once.
  if (mainCameraTag_ == kNoTag) {
    const Tagged* found = TaggedWith(ObjectTag::kMainCamera);
    if (!found) return nullptr;
    mainCameraTag_ = static_cast<std::size_t>(found - tagged_.data());
  }
  const Tagged* t = &tagged_[mainCameraTag_];
  for (GameObject* o : t->objects) {
    if (!o->activeInHierarchy()) continue;
    if (auto* c = o->GetComponent<Camera>(); c && c->enabled) return c;
  }
  return nullptr;
}

void Scene::QueueStart(Component& c) {
  c.attachedAs_ = ++attachCount_;
  c.onStartList_ = true;
  pendingStart_.push_back(&c);
}

void Scene::Unpark(Component& c) {
  if (!c.parked_) return;
  c.parked_ = false;
  if (c.onStartList_) return;  // parked in this start stage, already passed: the next one starts it
  // Back in its place by the order of adding, as if it had never left: shown during the start
  // stage, it starts in this stage when its place is still ahead, else in the next.
  const auto at = std::upper_bound(
      pendingStart_.begin(), pendingStart_.end(), c.attachedAs_,
      [](unsigned long long seq, const Component* other) { return seq < other->attachedAs_; });
  const auto place = static_cast<std::size_t>(at - pendingStart_.begin());
  pendingStart_.insert(at, &c);
  c.onStartList_ = true;
  if (inStartStage_) {
    if (place <= startAt_) ++startAt_;
    ++startEnd_;  // added before this stage, so within its part of the list
  }
}

void Scene::RunStartSteps() {
  // Components added during this stage wait for the next frame (they are past startEnd_).
  inStartStage_ = true;
  startEnd_ = pendingStart_.size();
  // Most frames start or park nothing: the few disabled components that wait stay, and the
  // list is combed only when one leaves.
  bool leaving = false;
  for (startAt_ = 0; startAt_ < startEnd_; ++startAt_) {
    Component* c = pendingStart_[startAt_];
    if (c->started_ || c->parked_) {
      leaving = true;
      continue;
    }
    if (!c->gameObject().activeInHierarchy()) {
      c->parked_ = true;
      leaving = true;
      continue;
    }
    if (!c->enabled || !c->awoken_) continue;
    c->started_ = true;
    leaving = true;
    c->Start();
  }
  inStartStage_ = false;
  if (!leaving) return;
  std::erase_if(pendingStart_, [](Component* c) {
    const bool leaves = c->started_ || c->parked_;
    if (leaves) c->onStartList_ = false;
    return leaves;
  });
}

void Scene::RunPhysics(float dt) {
  physics_.Step(dt);
}

void Scene::MergeUpdaters() {
  // Nearly always the newest objects' components, which go at the end; a component added to an
  // older object goes in its object's place.
  const auto before = [](const Component* a, const Component* b) {
    const auto sa = a->owner_->serial_, sb = b->owner_->serial_;
    return sa < sb || (sa == sb && a->slot_ < b->slot_);
  };
  for (Component* c : newUpdaters_) {
    if (updaters_.empty() || before(updaters_.back(), c)) {
      updaters_.push_back(c);
    } else {
      updaters_.insert(std::upper_bound(updaters_.begin(), updaters_.end(), c, before), c);
    }
  }
  newUpdaters_.clear();
}

void Scene::RunUpdates() {
  // Only components whose class has an update are visited (most have none: damage numbers,
  // pictures, shapes). Components added during this stage have not started, so they wait
  // beside the list for the next frame.
  MergeUpdaters();
  const std::size_t n = updaters_.size();
  // Thousands of components on objects scattered over memory: the cache is asked for each
  // component, then for its object, a few steps ahead. A short list (a few dozen in the bot's
  // battle) stays in the cache from frame to frame, where the fetches would be a third of the
  // walk's instructions for nothing: they start at kFetchFrom components, as in the physics step.
  constexpr std::size_t kFetchFar = 16, kFetchNear = 8, kFetchFrom = 256;
  const bool fetch = n >= kFetchFrom;
  for (std::size_t i = 0; i < n; ++i) {
    if (fetch) {
      if (i + kFetchFar < n) __builtin_prefetch(updaters_[i + kFetchFar]);
      if (i + kFetchNear < n) updaters_[i + kFetchNear]->owner_->Prefetch();
    }
    Component& c = *updaters_[i];
    if (c.enabled && c.started_ && c.owner_->activeInHierarchy()) c.Update();
  }
}

void Scene::RunRoutines() {
  routines_.Advance();
}

void Scene::MarkRemoved(GameObject& object) {
  if (object.collected_) return;
  object.collected_ = true;
  object.removalPending_ = true;
  collected_.push_back(&object);
  for (GameObject* child : object.transform().children_) MarkRemoved(*child);
}

void Scene::RunRemovals() {
  const double now = engine_->time.time;
  pool_.RunDue(now);
  timedRemovals_.TakeDue(now, [&](TimedRemoval& r) { Destroy(*r.object); });
  if (removeNow_.empty()) return;

  // Collect the trees, let them hear OnDestroy (which may ask for more removals), then go.
  std::size_t heard = 0;
  for (std::size_t i = 0; i < removeNow_.size(); ++i) {
    MarkRemoved(*removeNow_[i]);
    for (; heard < collected_.size(); ++heard) {
      GameObject& o = *collected_[heard];
      for (std::size_t j = 0; j < o.components_.size(); ++j) {
        Component& c = *o.components_[j];
        if (c.awoken_) c.OnDestroy();
      }
    }
  }
  removeNow_.clear();
  for (GameObject* o : collected_) {
    o->life_->alive = false;
    if (!(o->tag == kUntagged)) {
      if (Tagged* t = TaggedWith(o->tag.str())) t->losing = true;
    }
  }
  for (Tagged& t : tagged_) {
    if (!t.losing) continue;
    std::erase_if(t.objects, [](const GameObject* o) { return o->collected_; });
    t.losing = false;
  }
  routines_.DropDead();
  // The start and update lists are combed (a read of every listed component's object)
  // only when a removed component is on them: most removals (damage numbers, pictures) are not.
  bool starting = false, stepping = false;
  for (const GameObject* o : collected_) {
    for (const auto& c : o->components_) starting |= c->onStartList_, stepping |= c->onUpdateList_;
  }
  const auto gone = [](const Component* c) { return c->gameObject().collected_; };
  if (starting) std::erase_if(pendingStart_, gone);
  if (stepping) {
    std::erase_if(updaters_, gone);
    std::erase_if(newUpdaters_, gone);
  }
  // One pass per surviving parent, not one search per removed child: thousands of floating
  // numbers can leave the canvas in one frame.
  for (GameObject* o : collected_) {
    GameObject* parent = o->transform().parent();
    if (parent && !parent->collected_ && !parent->losingChildren_) {
      parent->losingChildren_ = true;
      bereaved_.push_back(parent);
    }
  }
  for (GameObject* parent : bereaved_) {
    std::erase_if(parent->transform_.children_, [](const GameObject* c) { return c->collected_; });
    parent->losingChildren_ = false;
  }
  bereaved_.clear();
  DropCollected();
  collected_.clear();
}

void Scene::DropCollected() {
  // objects_ is in creation order and so by serial: each removed object's place is a binary
  // search away, and the list closes up without reading the thousands of objects that stay.
  // (The same moves as an erase_if, so the same order of destruction.)
  const auto bySerial = [](const std::unique_ptr<GameObject>& o, unsigned long long serial) {
    return o->serial_ < serial;
  };
  removedAt_.clear();
  for (const GameObject* o : collected_) {
    const auto it = std::lower_bound(objects_.begin(), objects_.end(), o->serial_, bySerial);
    MF_ASSERT(it != objects_.end() && it->get() == o,
              "a removed object is not where its serial puts it (objects out of creation order)");
    removedAt_.push_back(static_cast<std::size_t>(it - objects_.begin()));
  }
  if (removedAt_.empty()) return;
  std::sort(removedAt_.begin(), removedAt_.end());
  std::size_t next = 1;  // removedAt_[0] is the first hole
  std::size_t write = removedAt_[0];
  for (std::size_t read = write + 1; read < objects_.size(); ++read) {
    if (next < removedAt_.size() && removedAt_[next] == read) {
      ++next;
      continue;
    }
    objects_[write++] = std::move(objects_[read]);
  }
  objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(write), objects_.end());
}

}  // namespace mf
