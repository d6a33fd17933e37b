#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sf {

class Component;

// The components that one every-frame hook (OnUpdate, OnLateUpdate or OnPhysicsStep) is called
// on: those that are live (enabled, on an object active in the hierarchy) and have started, in
// the order they were added to their objects. Components that are not live cost a pass nothing,
// so a level may hold thousands of holders inactive until it needs them.
//
// A pass visits, in that order, each component that is live when the pass reaches it. So one
// switched off earlier in the same pass is not called after that, and one switched back on (that
// has started before and comes later in the order) is called in that same pass, exactly as a pass
// over every component ever added would. Components added during a pass have not started and wait
// for the next frame.
//
// The list never changes shape during a pass. Components that stop being live keep their place
// until enough of them gather, or one is destroyed; components that become live wait in a short
// side list in order, merged in before the next pass, and a pass that is running visits them from
// there at their place in the order.
class HookList {
 public:
  explicit HookList(uint8_t hookBit) : _bit(hookBit) {}
  HookList(const HookList&) = delete;
  HookList& operator=(const HookList&) = delete;

  // The component is live and has started: it takes part from now on. Joining twice is harmless.
  void Join(Component& component);
  // A component of this list stopped being live; it is dropped at a later tidy-up.
  void NoteLeft() { ++_left; }
  // Drops every component that is not live, destroyed ones among them. Never during a pass.
  void DropIdle();

  // One pass of Hook (&Component::OnUpdate, OnLateUpdate or OnPhysicsStep).
  template <void (Component::*Hook)()>
  void Run();

  // Components held (live ones, and idle ones not yet dropped), for tests and benchmarks.
  size_t size() const { return _entries.size() + _joined.size(); }

 private:
  static bool Earlier(const Component* a, const Component* b);
  void Settle();
  void MergeJoined();
  template <void (Component::*Hook)()>
  void VisitJoinedBefore(uint64_t bound, uint64_t& cursor);

  const uint8_t _bit;
  std::vector<Component*> _entries;  // in order; may hold components no longer live
  std::vector<Component*> _joined;   // joined since the last pass, in order
  size_t _joinedSeen = 0;  // _joined's size when _nextJoined was last worked out
  size_t _nextJoined = 0;  // during a pass: the first joined component past the pass's cursor
  size_t _left = 0;        // components that stopped being live since the last tidy-up
  bool _running = false;
};

}  // namespace sf
