#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace sf {

RoutineScheduler::~RoutineScheduler() {
  for (Entry& entry : _entries) {
    if (entry.handle) entry.handle.destroy();
  }
}

RoutineId RoutineScheduler::Start(Component& host, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return 0;
  if (!host.gameObject().activeInHierarchy()) {
    Log::Warning("Routine not started: \"" + host.gameObject().name + "\" is inactive");
    handle.destroy();
    return 0;
  }
  const RoutineId id = ++_nextId;
  _entries.push_back({handle, &host, id, WaitKind::Frames, 0, 0, false});
  ++host._routineCount;
  // Runs at once up to its first wait, like any other call.
  Resume(_entries.size() - 1);
  return id;
}

bool RoutineScheduler::Resume(size_t index) {
  const RoutineId previous = _runningId;
  Routine::Handle handle = _entries[index].handle;  // resume() is not const everywhere
  _runningId = _entries[index].id;
  handle.resume();
  _runningId = previous;
  // The routine may have started others, so the vector may have moved.
  Entry& entry = _entries[index];
  if (entry.cancelled || handle.done()) {
    Finish(entry);
    return false;
  }
  Schedule(entry);
  return true;
}

void RoutineScheduler::Schedule(Entry& entry) {
  const RoutineWait& wait = entry.handle.promise().wait;
  entry.kind = wait.kind;
  // The first frame a wait may end in: the next one when suspended during a frame, the coming
  // one when suspended between frames (while a scene is built, say).
  const uint64_t next = _time.frameCount() + (_time.inFrame() ? 1 : 0);
  switch (wait.kind) {
    case WaitKind::Frames:
      entry.readyFrame = next + static_cast<uint64_t>(std::max(1, wait.frames) - 1);
      entry.readyTicks = 0;
      break;
    case WaitKind::ScaledSeconds:
      entry.readyFrame = next;
      entry.readyTicks = _time.scaledTicks() + SecondsToTicks(wait.seconds);
      break;
    case WaitKind::RealSeconds:
      entry.readyFrame = next;
      entry.readyTicks = _time.unscaledTicks() + SecondsToTicks(wait.seconds);
      break;
  }
}

void RoutineScheduler::Finish(Entry& entry) {
  if (entry.handle) entry.handle.destroy();
  entry.handle = {};
  if (entry.host != nullptr) --entry.host->_routineCount;
  entry.host = nullptr;
  _needsCompaction = true;
}

void RoutineScheduler::Stop(RoutineId id) {
  for (Entry& entry : _entries) {
    if (entry.id != id || !entry.handle) continue;
    if (id == _runningId) {
      entry.cancelled = true;  // its frame is on the stack; it goes when it suspends
    } else {
      Finish(entry);
    }
  }
}

void RoutineScheduler::StopAllOn(const Component& host) {
  if (host._routineCount == 0) return;
  for (Entry& entry : _entries) {
    if (entry.host != &host || !entry.handle) continue;
    if (entry.id == _runningId) {
      entry.cancelled = true;
    } else {
      Finish(entry);
    }
  }
}

void RoutineScheduler::ResumeDue() {
  const uint64_t frame = _time.frameCount();
  const size_t count = _entries.size();  // routines started now wait for the next frame
  for (size_t i = 0; i < count; ++i) {
    const Entry& entry = _entries[i];
    if (!entry.handle || entry.cancelled || frame < entry.readyFrame) continue;
    if (entry.kind == WaitKind::ScaledSeconds && _time.scaledTicks() < entry.readyTicks) continue;
    if (entry.kind == WaitKind::RealSeconds && _time.unscaledTicks() < entry.readyTicks) continue;
    Resume(i);
  }
  if (_needsCompaction && _runningId == 0) {
    std::erase_if(_entries, [](const Entry& entry) { return !entry.handle; });
    _needsCompaction = false;
  }
}

size_t RoutineScheduler::RunningCount() const {
  return static_cast<size_t>(
      std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.handle; }));
}

}  // namespace sf
