#pragma once
// Timed routines as C++20 coroutines.
//
// A routine is a member function returning Routine that co_awaits one of the waits below:
//   co_await Seconds(1.5f);      // scaled game time
//   co_await RealSeconds(10);    // real time, whatever the time scale
//   co_await NextFrame();        // goes on in the next frame
//   co_await Until([this] { return done; });  // checked once a frame
// Component::StartRoutine runs it at once up to its first wait; later steps run in the
// routine stage of the frame. Waits end in a later frame than the one they began in.
// A routine ends when it returns, or when its component's object is removed or deactivated;
// its frame is destroyed only while it is suspended, so a routine may safely remove or
// deactivate its own object.
// Write routines as member functions taking parameters by value, never as capturing lambdas
// (the lambda object would die before the coroutine frame).
#include <coroutine>
#include <functional>
#include <utility>

namespace mf {

class RoutineScheduler;

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, GameTime, RealTime, Frame, Until } kind = Kind::None;
  double until = 0;              // game or real time at which the wait ends
  unsigned long long frame = 0;  // the frame in which the wait began
  std::function<bool()> predicate;
};

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    RoutineWait wait;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  /// Hands the coroutine frame over to the scheduler.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

namespace routine_detail {
double GameTimeOf(const RoutineScheduler& s);
double RealTimeOf(const RoutineScheduler& s);
unsigned long long FrameOf(const RoutineScheduler& s);
}  // namespace routine_detail

/// Waits `seconds` of scaled game time.
struct Seconds {
  double seconds;
  explicit Seconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait.kind = RoutineWait::Kind::GameTime;
    p.wait.until = routine_detail::GameTimeOf(*p.scheduler) + seconds;
    p.wait.frame = routine_detail::FrameOf(*p.scheduler);
  }
  void await_resume() const noexcept {}
};

/// Waits `seconds` of real (unscaled) time.
struct RealSeconds {
  double seconds;
  explicit RealSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait.kind = RoutineWait::Kind::RealTime;
    p.wait.until = routine_detail::RealTimeOf(*p.scheduler) + seconds;
    p.wait.frame = routine_detail::FrameOf(*p.scheduler);
  }
  void await_resume() const noexcept {}
};

/// Goes on in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait.kind = RoutineWait::Kind::Frame;
    p.wait.frame = routine_detail::FrameOf(*p.scheduler);
  }
  void await_resume() const noexcept {}
};

/// Waits until `predicate` returns true; it is tested once a frame, from the next frame on.
struct Until {
  std::function<bool()> predicate;
  explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait.kind = RoutineWait::Kind::Until;
    p.wait.frame = routine_detail::FrameOf(*p.scheduler);
    p.wait.predicate = std::move(predicate);
  }
  void await_resume() const noexcept {}
};

}  // namespace mf
