#pragma once
// RoutineScheduler: the scene's list of running routines, advanced in the routine stage.
#include <memory>
#include <vector>

#include "platform/ref.hpp"
#include "platform/routine.hpp"

namespace mf {

class Component;
class GameObject;
class Time;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& clock) : clock_(&clock) {}
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  /// Takes the routine, runs it to its first wait, keeps it if it has not finished.
  void Start(Component& owner, Routine routine);
  /// Resumes every routine whose wait is over (routines started meanwhile wait their turn in
  /// a later frame); ends those whose object is gone or was deactivated.
  void Advance();
  /// Ends the routines of one component (they must be suspended, which all are between stages).
  void StopAll(const Component& owner);
  /// Destroys the frames of routines whose object has been removed.
  void DropDead();
  /// Ends everything (scene unload).
  void Clear();

  std::size_t size() const { return entries_.size(); }
  const Time& clock() const { return *clock_; }

 private:
  // The owner's object and the routine's current wait are copied in, so the per-frame checks
  // of thousands of waiting routines read this list, not every component and coroutine frame.
  struct Entry {
    Routine::Handle handle;
    Component* owner;
    const GameObject* object;
    std::shared_ptr<LifeToken> life;
    unsigned activation;
    bool stopped;
    RoutineWait::Kind kind;
    double until;
    unsigned long long frame;
  };
  static void Note(Entry& e) {
    const RoutineWait& w = e.handle.promise().wait;
    e.kind = w.kind;
    e.until = w.until;
    e.frame = w.frame;
  }
  bool Ready(const Entry& e) const;
  bool Orphaned(const Entry& e) const;
  const Time* clock_;
  std::vector<Entry> entries_;
  std::vector<Entry> started_;  // started during Advance; joined afterwards
  bool advancing_ = false;
  Component* running_ = nullptr;
};

}  // namespace mf
