#include "engine/time/Routine.h"

#include <algorithm>

namespace fl {

namespace {
// Timed waits compare accumulated frame times; allow for the rounding of that sum so that a
// 2 s wait at 60 fps ends after 120 frames, not 121.
constexpr double kClockSlack = 1e-7;
}  // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (!p.continuation) return std::noop_coroutine();
  if (!p.state) return p.continuation;  // not started through a scheduler: nothing to bounce on
  p.state->leaf = p.continuation;
  p.state->next = p.continuation;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  error = std::current_exception();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  child.state = parent.promise().state;
  child.continuation = parent;
  if (!child.state) return handle_;
  child.state->leaf = handle_;
  child.state->next = handle_;
  return std::noop_coroutine();
}

void Routine::await_resume() {
  if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
  RoutineState* s = h.promise().state;
  if (!s) return;  // not started through a scheduler: it simply stays suspended
  s->leaf = h;
  RoutineScheduler& sch = *s->scheduler;
  s->wait.kind = kind;
  s->wait.frame = sch.frame;
  s->wait.pass = sch.endOfFramePasses_;
  s->wait.predicate = std::move(predicate);
  if (kind == WaitKind::ScaledSeconds) s->wait.until = sch.scaledClock + seconds;
  if (kind == WaitKind::RealSeconds) s->wait.until = sch.realClock + seconds;
}

detail::WaitAwaiter NextFrame() {
  return {WaitKind::NextFrame, 0, {}};
}
detail::WaitAwaiter EndOfFrame() {
  return {WaitKind::EndOfFrame, 0, {}};
}
detail::WaitAwaiter Seconds(float seconds) {
  return {WaitKind::ScaledSeconds, seconds, {}};
}
detail::WaitAwaiter RealSeconds(float seconds) {
  return {WaitKind::RealSeconds, seconds, {}};
}
detail::WaitAwaiter Until(std::function<bool()> predicate) {
  return {WaitKind::Until, 0, std::move(predicate)};
}

RoutineScheduler::~RoutineScheduler() {
  Clear();
}

void RoutineScheduler::Clear() {
  for (RoutineState* s : states_) {
    if (s->root) s->root.destroy();
    delete s;
  }
  states_.clear();
}

RoutineHandle RoutineScheduler::Start(const void* owner, Routine routine) {
  Routine::Handle root = routine.Release();
  if (!root) return {};
  auto* s = new RoutineState;
  s->scheduler = this;
  s->owner = owner;
  s->id = ++nextId_;
  s->root = root;
  s->leaf = root;
  root.promise().state = s;
  states_.push_back(s);
  ++depth_;
  Resume(s);
  --depth_;
  return RoutineHandle{s->id};
}

void RoutineScheduler::Resume(RoutineState* s) {
  s->wait.kind = WaitKind::None;
  s->wait.predicate = nullptr;
  s->running = true;
  // The trampoline: each frame that hands over control returns here first.
  s->next = s->leaf;
  while (s->next)
    std::exchange(s->next, {}).resume();
  s->running = false;
  if (s->stopped || s->root.done()) Finish(s);
}

void RoutineScheduler::Finish(RoutineState* s) {
  if (!s->root) return;
  std::exception_ptr error = s->root.done() ? s->root.promise().error : nullptr;
  s->root.destroy();
  s->root = {};
  s->leaf = {};
  s->stopped = true;
  if (error && onError) onError(error);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!handle) return;
  for (RoutineState* s : states_) {
    if (s->id != handle.id || !s->root) continue;
    s->stopped = true;
    if (!s->running) Finish(s);
  }
}

void RoutineScheduler::StopAll(const void* owner) {
  for (RoutineState* s : states_) {
    if (s->owner != owner || !s->root) continue;
    s->stopped = true;
    if (!s->running) Finish(s);
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return std::any_of(states_.begin(), states_.end(),
                     [&](const RoutineState* s) { return s->id == handle.id && s->root; });
}

size_t RoutineScheduler::Count() const {
  return std::count_if(states_.begin(), states_.end(),
                       [](const RoutineState* s) { return bool(s->root); });
}

bool RoutineScheduler::Due(const RoutineState& s, bool endOfFrame) const {
  const Wait& w = s.wait;
  if (endOfFrame) return w.kind == WaitKind::EndOfFrame && w.pass < endOfFramePasses_;
  if (w.frame >= frame) return false;
  switch (w.kind) {
    case WaitKind::NextFrame:
      return true;
    case WaitKind::ScaledSeconds:
      return scaledClock + kClockSlack >= w.until;
    case WaitKind::RealSeconds:
      return realClock + kClockSlack >= w.until;
    case WaitKind::Until:
      return !w.predicate || w.predicate();
    default:
      return false;
  }
}

void RoutineScheduler::ResumeFrameWaits() {
  ++depth_;
  // Routines started during the pass ran their first step already; they wait for a later one.
  const size_t n = states_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState* s = states_[i];
    if (s->root && !s->running && Due(*s, false)) Resume(s);
  }
  --depth_;
  Sweep();
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
  ++endOfFramePasses_;
  ++depth_;
  const size_t n = states_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState* s = states_[i];
    if (s->root && !s->running && Due(*s, true)) Resume(s);
  }
  --depth_;
  Sweep();
}

void RoutineScheduler::Sweep() {
  if (depth_ > 0) return;
  std::erase_if(states_, [](RoutineState* s) {
    if (s->root) return false;
    delete s;
    return true;
  });
}

}  // namespace fl
