// The executable's global operator new, counting for the inspector while it is open (see
// AllocationCount.h). Only the executable links this file: the benchmarks count their own way.
#include <cstdlib>
#include <new>

#include "app/inspector/AllocationCount.h"

namespace {

void* Allocate(std::size_t size) {
  if (stickfall::AllocationCount::counting.load(std::memory_order_relaxed)) {
    stickfall::AllocationCount::count.fetch_add(1, std::memory_order_relaxed);
  }
  for (;;) {
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

const bool kAvailable = [] {
  stickfall::AllocationCount::available = true;
  return true;
}();

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
