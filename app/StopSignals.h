#pragma once
// While it lives, SIGINT, SIGTERM and SIGHUP do not end the process at once: they are held back
// except while the process waits (WaitMask, for ppoll), and then only noted, so that a program
// with worker processes and scratch files can stop the workers and clean up first. Raise() then
// ends the process the way the signal would have. A signal the process was started with ignored
// (a background job's SIGINT) stays ignored.
#include <signal.h>

#include <iterator>

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal mask to wait with: the held signals come in.
  const sigset_t& waitMask() const { return waitMask_; }
  // The signal that came, or 0.
  static int received();
  // The signals act as they did before (in a forked worker, or at the end).
  void Restore() const;
  // Puts everything back and ends the process with the signal that came (nothing when none did).
  void Raise();

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction before_[std::size(kSignals)];
  sigset_t beforeMask_;
  sigset_t waitMask_;
};
