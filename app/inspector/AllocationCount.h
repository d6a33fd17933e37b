#pragma once

#include <atomic>
#include <cstdint>

namespace stickfall {

// Heap allocations counted for the inspector's allocation view. The executable replaces the
// global operator new (CountingNew.cpp) and counts only while `counting` is set, that is while
// the inspector is open; closed, the hook costs one untaken branch per allocation. Builds
// without the hook (the tests, the benchmarks with their own) leave `available` false.
struct AllocationCount {
  static inline std::atomic<bool> available{false};
  static inline std::atomic<bool> counting{false};
  static inline std::atomic<uint64_t> count{0};
};

}  // namespace stickfall
