#pragma once
// Memory for routine frames and their scheduler states, kept for reuse. The game starts short
// routines all the time (a pulse each time a unit scores, a sub-routine awaited every loop); once
// the pool has warmed up none of that asks the heap for memory. Blocks come in a few size
// classes; a frame too large for them goes to the heap. Routines run on the thread of their
// world, and each thread keeps its own pool.
#include <cstddef>

namespace fl {

class RoutinePool {
 public:
  static void* Allocate(size_t size);
  // `size` as it was allocated with.
  static void Free(void* block, size_t size);
};

}  // namespace fl
