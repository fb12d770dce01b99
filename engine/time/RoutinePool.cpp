#include "engine/time/RoutinePool.h"

#include <array>
#include <new>
#include <vector>

namespace fl {

namespace {
constexpr size_t kGrain = 64;
constexpr size_t kClasses = 32;  // up to 2 KiB

struct FreeLists {
  std::array<std::vector<void*>, kClasses> blocks;
  ~FreeLists() {
    for (auto& list : blocks)
      for (void* b : list)
        ::operator delete(b);
  }
};

// Each thread keeps its own blocks. A build without threads (the browser's wasm32) has no
// thread-exit hooks for them to be freed by; there the one thread's lists are plain statics.
FreeLists& Lists() {
#ifdef FROSTLINE_NO_THREADS
  static FreeLists lists;
#else
  thread_local FreeLists lists;
#endif
  return lists;
}

size_t ClassOf(size_t size) {
  return size == 0 ? 0 : (size - 1) / kGrain;
}
}  // namespace

void* RoutinePool::Allocate(size_t size) {
  const size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  std::vector<void*>& list = Lists().blocks[c];
  if (list.empty()) return ::operator new((c + 1) * kGrain);
  void* block = list.back();
  list.pop_back();
  return block;
}

void RoutinePool::Free(void* block, size_t size) {
  if (!block) return;
  const size_t c = ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(block);
    return;
  }
  Lists().blocks[c].push_back(block);
}

}  // namespace fl
