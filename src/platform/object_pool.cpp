#include "platform/object_pool.hpp"

#include <algorithm>

#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "platform/template.hpp"

namespace mf {

GameObject& ObjectPool::Spawn(const Template& t, Vector3 position, float rotation) {
  PerTemplate& entry = byTemplate_[&t];
  while (!entry.free.empty()) {
    Ref<GameObject> candidate = std::move(entry.free.back());
    entry.free.pop_back();
    if (!candidate || candidate->removalPending()) continue;  // destroyed behind our back
    GameObject& o = *candidate;
    o.inPool_ = false;
    ++o.poolLife_;
    o.transform().SetPosition(position);
    o.transform().SetRotation(rotation);
    o.SetActive(true);
    return o;
  }
  GameObject& o = scene_->Instantiate(t, position, rotation);
  o.pooled_ = true;
  o.poolLife_ = 1;
  ++entry.made;
  ++totalMade_;
  return o;
}

void ObjectPool::Despawn(GameObject& object, double delaySeconds) {
  if (delaySeconds > 0) {
    delayed_.Add(
        {Ref<GameObject>(object), scene_->engine().time.time + delaySeconds, object.poolLife_});
    return;
  }
  if (!object.pooled_ || !object.sourceTemplate_) {
    scene_->Destroy(object);
    return;
  }
  if (object.inPool_) return;
  object.inPool_ = true;
  object.SetActive(false);
  byTemplate_[object.sourceTemplate_].free.push_back(Ref<GameObject>(object));
}

void ObjectPool::RunDue(double gameTime) {
  // Hand-backs may not add delayed entries (they are immediate), so one pass is enough. The
  // due list is a member so that a frame with releases to the pool does not allocate.
  delayed_.TakeDue(gameTime, [&](Delayed& d) { due_.push_back(std::move(d)); });
  for (Delayed& d : due_) {
    if (d.object && d.object->poolLife_ == d.life) Despawn(*d.object);
  }
  due_.clear();  // drops the Refs now rather than at the next release to the pool
}

std::size_t ObjectPool::madeCount(const Template& t) const {
  auto it = byTemplate_.find(&t);
  return it == byTemplate_.end() ? 0 : it->second.made;
}

std::size_t ObjectPool::freeCount(const Template& t) const {
  auto it = byTemplate_.find(&t);
  if (it == byTemplate_.end()) return 0;
  return static_cast<std::size_t>(
      std::count_if(it->second.free.begin(), it->second.free.end(),
                    [](const Ref<GameObject>& r) { return r.alive(); }));
}

}  // namespace mf
