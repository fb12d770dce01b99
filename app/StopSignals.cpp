#include "app/StopSignals.h"

namespace {

volatile sig_atomic_t g_received = 0;

void Note(int signal) {
  g_received = signal;
}

}  // namespace

StopSignals::StopSignals() {
  g_received = 0;
  sigset_t held;
  sigemptyset(&held);
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    sigaction(kSignals[i], nullptr, &before_[i]);
    if (before_[i].sa_handler == SIG_IGN) continue;
    struct sigaction note = {};
    note.sa_handler = Note;
    sigemptyset(&note.sa_mask);
    sigaction(kSignals[i], &note, nullptr);
    sigaddset(&held, kSignals[i]);
  }
  sigprocmask(SIG_BLOCK, &held, &beforeMask_);
  waitMask_ = beforeMask_;
  for (int s : kSignals)
    sigdelset(&waitMask_, s);
}

StopSignals::~StopSignals() {
  Restore();
}

int StopSignals::received() {
  return g_received;
}

void StopSignals::Restore() const {
  for (size_t i = 0; i < std::size(kSignals); ++i)
    sigaction(kSignals[i], &before_[i], nullptr);
  sigprocmask(SIG_SETMASK, &beforeMask_, nullptr);
}

void StopSignals::Raise() {
  const int signal = g_received;
  Restore();
  if (signal == 0) return;
  struct sigaction plain = {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  sigaction(signal, &plain, nullptr);
  raise(signal);
}
