/*
 * Drives coroutines from first step to last: Start takes over the frame and resumes it to its
 * first wait, which leaves its deadline in the promise; Note copies that into an Entry for Advance
 * to poll. StopAll only marks entries, leaving the destroying to a later sweep. Routines started
 * during Advance are parked in started_, so entries_ keeps its storage while it is walked.
 */
#include "platform/routine_scheduler.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/time.hpp"

namespace mf {

void Routine::promise_type::unhandled_exception() noexcept {
  // Game code does not throw; an exception escaping a routine is a programmer error.
  std::fprintf(stderr, "a timed routine threw an exception\n");
  std::terminate();
}

namespace routine_detail {
double GameTimeOf(const RoutineScheduler& s) {
  return s.clock().time;
}
double RealTimeOf(const RoutineScheduler& s) {
  return s.clock().realtimeSinceStartup;
}
unsigned long long FrameOf(const RoutineScheduler& s) {
  return s.clock().frameCount;
}
}  // namespace routine_detail

namespace {
// Waits of whole seconds over 1/60 s frames land a hair either side of the boundary in float
// steps; this keeps "wait 1 s" at 60 frames.
constexpr double kTimeSlack = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  Clear();
}

void RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return;
  // Must precede the first resume: the waits read the clock through this pointer to set their
  // deadlines.
  h.promise().scheduler = this;
  GameObject& object = owner.gameObject();
  Entry entry{h,
              &owner,
              &object,
              ref_detail::LifeOf(object),
              object.activation(),
              false,
              RoutineWait::Kind::None,
              0,
              0};
  // Saved and restored because a routine's own step may call Start, and the nested call must give
  // back the outer owner.
  Component* outer = running_;
  running_ = &owner;
  h.resume();
  running_ = outer;
  if (h.done()) {
    h.destroy();
    return;
  }
  Note(entry);
  (advancing_ ? started_ : entries_).push_back(std::move(entry));
}

inline bool RoutineScheduler::Orphaned(const Entry& e) const {
  // Life is tested before the object is touched, as the raw pointer may dangle once the object is
  // removed.
  if (e.stopped || !e.life->alive) return true;
  const GameObject& object = *e.object;
  // A changed activation ends the routine even if the object is active again by now.
  return !object.activeInHierarchy() || object.activation() != e.activation;
}

inline bool RoutineScheduler::Ready(const Entry& e) const {
  // The frame a wait began in never counts: Seconds(0) begun in frame 10 resumes in frame 11 at
  // the earliest.
  if (clock_->frameCount <= e.frame) return false;
  switch (e.kind) {
    case RoutineWait::Kind::GameTime:
      return clock_->time + kTimeSlack >= e.until;
    case RoutineWait::Kind::RealTime:
      return clock_->realtimeSinceStartup + kTimeSlack >= e.until;
    case RoutineWait::Kind::Until: {
      // Note does not copy the predicate, so it is read from the coroutine frame; an empty one
      // counts as met.
      const RoutineWait& w = e.handle.promise().wait;
      return !w.predicate || w.predicate();
    }
    case RoutineWait::Kind::Frame:
    case RoutineWait::Kind::None:
      return true;
  }
  return true;
}

void RoutineScheduler::Advance() {
  advancing_ = true;
  bool ended = false;  // most frames no routine ends, and the list need not be combed
  // Index loop: entries_ does not grow while advancing (new routines go to started_).
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (Orphaned(e)) {
      e.handle.destroy();
      // The empty handle marks the entry for the erase after the loop, so indices hold during the
      // walk.
      e.handle = {};
      ended = true;
      continue;
    }
    if (!Ready(e)) continue;
    running_ = e.owner;
    e.handle.resume();
    running_ = nullptr;
    if (e.handle.done()) {
      e.handle.destroy();
      e.handle = {};
      ended = true;
    } else {
      Note(e);
    }
  }
  if (ended) std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
  for (Entry& e : started_) entries_.push_back(std::move(e));
  started_.clear();
  advancing_ = false;
}

void RoutineScheduler::StopAll(const Component& owner) {
  auto stop = [&](std::vector<Entry>& list) {
    for (Entry& e : list) {
      if (e.owner == &owner && e.life->alive) e.stopped = true;
    }
  };
  stop(entries_);
  stop(started_);
}

void RoutineScheduler::DropDead() {
  MF_ASSERT(!advancing_, "objects are removed only outside the routine stage");
  auto drop = [](std::vector<Entry>& list) {
    std::erase_if(list, [](Entry& e) {
      if (e.life->alive) return false;
      e.handle.destroy();
      return true;
    });
  };
  drop(entries_);
  drop(started_);
}

void RoutineScheduler::Clear() {
  // Handles do not own their frames; clearing the lists alone would leak them.
  for (Entry& e : entries_) e.handle.destroy();
  for (Entry& e : started_) e.handle.destroy();
  entries_.clear();
  started_.clear();
}

}  // namespace mf
