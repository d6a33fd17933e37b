#include <cstdlib>
#include <new>

#include "engine/core/Routine.h"

namespace sf {
namespace {

// Free lists of coroutine frames by size class (64-byte steps up to 4 KiB). Freed frames keep a
// pointer to the next free one in their first bytes.
constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 64;

struct FreeFrame {
  FreeFrame* next;
};

FreeFrame* gFree[kClasses] = {};

std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t sizeClass = ClassOf(size);
  if (sizeClass >= kClasses) return ::operator new(size);
  if (FreeFrame* frame = gFree[sizeClass]) {
    gFree[sizeClass] = frame->next;
    return frame;
  }
  return ::operator new(sizeClass * kStep);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) {
  const std::size_t sizeClass = ClassOf(size);
  if (sizeClass >= kClasses) {
    ::operator delete(frame);
    return;
  }
  auto* freed = static_cast<FreeFrame*>(frame);
  freed->next = gFree[sizeClass];
  gFree[sizeClass] = freed;
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (_handle) _handle.destroy();
    _handle = other._handle;
    other._handle = {};
  }
  return *this;
}

Routine::~Routine() {
  if (_handle) _handle.destroy();
}

}  // namespace sf
