#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"

namespace sf {

class Component;
class SceneObject;
class Time;

// Runs the routines hosted on components, in the order they were started (step 6 of the frame).
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : _time(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineId Start(Component& host, Routine routine);
  void Stop(RoutineId id);
  void StopAllOn(const Component& host);
  // Resumes every routine whose wait is over.
  void ResumeDue();
  size_t RunningCount() const;

 private:
  struct Entry {
    Routine::Handle handle;
    Component* host;
    RoutineId id;
    WaitKind kind;
    uint64_t readyFrame;  // never resumed before this frame
    Ticks readyTicks;     // and, for timed waits, not before this time
    bool cancelled;
  };

  // Resumes one routine; returns false once it has finished or was cancelled meanwhile.
  bool Resume(size_t index);
  void Schedule(Entry& entry);
  void Finish(Entry& entry);

  const Time& _time;
  std::vector<Entry> _entries;
  RoutineId _nextId = 0;
  RoutineId _runningId = 0;
  bool _needsCompaction = false;
};

}  // namespace sf
