#pragma once

#include <cstddef>
#include <cstdint>

// Counts heap allocations made while an AllocationCounter lives. A benchmark that includes this
// header replaces the global operator new (AllocationCounter.cpp), so every allocation counts.
namespace bench {

uint64_t AllocationsSoFar();

class AllocationCounter {
 public:
  AllocationCounter() : _start(AllocationsSoFar()) {}
  uint64_t Count() const { return AllocationsSoFar() - _start; }

 private:
  uint64_t _start;
};

}  // namespace bench
