#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>

#include "engine/core/Coroutine.h"
#include "engine/core/Time.h"

namespace sf {

enum class WaitKind : uint8_t { Frames, ScaledSeconds, RealSeconds };

// What a suspended routine waits for; the scheduler turns it into a target when it suspends.
struct RoutineWait {
  WaitKind kind = WaitKind::Frames;
  int frames = 1;
  double seconds = 0;
};

// A timed routine: a C++20 coroutine that a component hosts. It runs on the main thread in step 6
// of the frame, awaits NextFrame, WaitFrames, WaitSeconds (scaled game time) or WaitRealSeconds
// (unscaled), and ends when its host object is deactivated or destroyed.
//
//   Routine Blink() {
//     co_await WaitRealSeconds{0.5};
//     image->enabled = false;
//   }
//   StartRoutine(Blink());
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    // Routine frames come from a recycling pool, so starting routines during play does not
    // reach the heap once the pool is warm.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size);
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : _handle(handle) {}
  Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine over to the scheduler.
  Handle Release() {
    Handle handle = _handle;
    _handle = {};
    return handle;
  }

 private:
  Handle _handle;
};

namespace detail {
struct WaitAwaitable {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept { handle.promise().wait = wait; }
  void await_resume() const noexcept {}
};
}  // namespace detail

struct NextFrame : detail::WaitAwaitable {
  NextFrame() : WaitAwaitable{{WaitKind::Frames, 1, 0}} {}
};
struct WaitFrames : detail::WaitAwaitable {
  explicit WaitFrames(int frames) : WaitAwaitable{{WaitKind::Frames, frames, 0}} {}
};
struct WaitSeconds : detail::WaitAwaitable {
  explicit WaitSeconds(double seconds) : WaitAwaitable{{WaitKind::ScaledSeconds, 0, seconds}} {}
};
struct WaitRealSeconds : detail::WaitAwaitable {
  explicit WaitRealSeconds(double seconds) : WaitAwaitable{{WaitKind::RealSeconds, 0, seconds}} {}
};

using RoutineId = uint32_t;

}  // namespace sf
