#pragma once
// Routines are C++20 coroutines owned by a behaviour and advanced by the world once per frame.
//
//   Routine Blink() { while (true) { Toggle(); co_await Seconds(0.5f); } }
//   StartCoroutine(Blink());
//
// Starting one runs it to its first wait at once. A routine may wait for the next frame, the end
// of the frame, scaled or real seconds, a condition, or another routine (which then runs at once
// and hands control back when it ends). Stopping a routine, or the death of its owner, destroys
// the whole chain of frames; it never resumes.
//
// g++ 12 note: await a named local or the result of a function call (all the waits below are
// factory functions with user-declared constructors); never make a capturing lambda a coroutine.
//
// Handing control between a routine and a sub-routine never nests calls: the frame that
// suspends names the next one in its state and the scheduler resumes it (a trampoline). Symmetric
// transfer would do the same only where the compiler turns it into a tail call, which g++ skips
// without sibling-call optimisation and under the address sanitizer, so a long chain of
// sub-routines that finish at once would overflow the stack there.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace fl {

class RoutineScheduler;
struct RoutineState;

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Awaiting a routine runs it as a sub-routine of the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume();

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

enum class WaitKind : uint8_t { None, NextFrame, EndOfFrame, ScaledSeconds, RealSeconds, Until };

// What the innermost frame of a running chain waits for.
struct Wait {
  WaitKind kind = WaitKind::None;
  double until = 0;    // clock reading at which a timed wait is over
  uint64_t frame = 0;  // frame in which the wait began: frame waits end in a later one
  uint64_t pass = 0;   // end-of-frame pass counter when the wait began
  std::function<bool()> predicate;
};

struct RoutineState {
  RoutineScheduler* scheduler = nullptr;
  const void* owner = nullptr;
  uint32_t id = 0;
  Routine::Handle root;
  std::coroutine_handle<> leaf;
  std::coroutine_handle<> next;  // set by a frame that hands over control; resumed by the scheduler
  Wait wait;
  std::exception_ptr error;
  bool running = false;
  bool stopped = false;
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> predicate;
  WaitAwaiter(WaitKind k, double s, std::function<bool()> p)
      : kind(k), seconds(s), predicate(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
}  // namespace detail

detail::WaitAwaiter NextFrame();
detail::WaitAwaiter EndOfFrame();
detail::WaitAwaiter Seconds(float seconds);      // scaled time; never ends at time scale 0
detail::WaitAwaiter RealSeconds(float seconds);  // unscaled time
detail::WaitAwaiter Until(std::function<bool()> predicate);  // checked once a frame

// A stop handle for a started routine; stays valid (and harmless) after the routine ended.
struct RoutineHandle {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// Owns every running routine of a world and advances them at the frame's two resume points.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Clocks the timed waits compare against; the world sets them every frame.
  double scaledClock = 0;
  double realClock = 0;
  uint64_t frame = 0;
  // Hears exceptions that escaped a routine (the routine is then over).
  std::function<void(std::exception_ptr)> onError;

  RoutineHandle Start(const void* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const void* owner);
  bool IsRunning(RoutineHandle handle) const;
  // Ends every routine without resuming any (world teardown).
  void Clear();

  // After the per-frame handlers: routines waiting a frame, seconds or a condition.
  void ResumeFrameWaits();
  // After drawing: routines waiting for the end of the frame.
  void ResumeEndOfFrameWaits();
  size_t Count() const;

 private:
  void Resume(RoutineState* state);
  void Finish(RoutineState* state);
  void Sweep();
  bool Due(const RoutineState& s, bool endOfFrame) const;

  std::vector<RoutineState*> states_;
  uint32_t nextId_ = 0;
  uint64_t endOfFramePasses_ = 0;
  friend struct detail::WaitAwaiter;
  // Resume passes in progress. Finished states are swept at the end of the outermost pass, once
  // a frame, so starting or stopping a routine never walks the whole list.
  int depth_ = 0;
};

}  // namespace fl
