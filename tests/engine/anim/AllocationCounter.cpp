#include "tests/engine/anim/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
long allocations = 0;
}  // namespace

void* operator new(size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
// The library allocates through these too (std::stable_sort's buffer): left to the runtime, its
// blocks would come back through the free() above, which the address sanitizer rightly reports.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace fltest {

long AllocationCount() {
  return allocations;
}

}  // namespace fltest
