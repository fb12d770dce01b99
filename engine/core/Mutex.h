#pragma once
// The lock that guards process-wide state against worker threads. A build without threads (the
// browser's wasm32) has no std::mutex and nothing to guard against: there it locks nothing.
// Use it with std::lock_guard as usual.
#include <mutex>

namespace fl {

#ifdef FROSTLINE_NO_THREADS
class Mutex {
 public:
  void lock() {}
  void unlock() {}
  bool try_lock() { return true; }
};
#else
using Mutex = std::mutex;
#endif

}  // namespace fl
