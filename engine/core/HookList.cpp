#include "engine/core/HookList.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"

namespace sf {

bool HookList::Earlier(const Component* a, const Component* b) {
  return a->_hookOrder < b->_hookOrder;
}

void HookList::Join(Component& component) {
  if ((component._inHookLists & _bit) != 0 || !component._live) return;
  component._inHookLists |= _bit;
  // Kept in order as it grows, so a running pass can walk it beside the main list.
  auto place = std::upper_bound(_joined.begin(), _joined.end(), &component, Earlier);
  _joined.insert(place, &component);
}

void HookList::DropIdle() {
  SF_ASSERT(!_running, "a hook list may not be tidied during its own pass");
  const auto idle = [this](Component* component) {
    if (component->_live) return false;
    component->_inHookLists &= static_cast<uint8_t>(~_bit);
    return true;
  };
  std::erase_if(_entries, idle);
  std::erase_if(_joined, idle);
  _left = 0;
}

void HookList::Settle() {
  // An idle entry costs every pass a look; tidying costs one walk of the list. Tidy once the idle
  // ones are a quarter of it.
  if (_left > 0 && _left * 4 >= _entries.size()) DropIdle();
  if (!_joined.empty()) MergeJoined();
}

void HookList::MergeJoined() {
  // Merged from the back into the grown list: no buffer, so once the list has had room for its
  // largest crowd, a frame of play allocates nothing here.
  size_t from = _entries.size();
  size_t joined = _joined.size();
  _entries.resize(from + joined);
  size_t to = _entries.size();
  while (joined > 0) {
    if (from > 0 && Earlier(_joined[joined - 1], _entries[from - 1])) {
      _entries[--to] = _entries[--from];
    } else {
      _entries[--to] = _joined[--joined];
    }
  }
  _joined.clear();
}

template <void (Component::*Hook)()>
void HookList::VisitJoinedBefore(uint64_t bound, uint64_t& cursor) {
  for (;;) {
    if (_joined.size() != _joinedSeen) {
      // A hook made more components live: find again where the cursor stands among them.
      _joinedSeen = _joined.size();
      _nextJoined = static_cast<size_t>(
          std::partition_point(_joined.begin(), _joined.end(),
                               [cursor](const Component* c) { return c->_hookOrder <= cursor; }) -
          _joined.begin());
    }
    if (_nextJoined >= _joined.size()) return;
    Component* component = _joined[_nextJoined];
    if (component->_hookOrder >= bound) return;
    cursor = component->_hookOrder;
    ++_nextJoined;
    if (component->_live) (component->*Hook)();
  }
}

template <void (Component::*Hook)()>
void HookList::Run() {
  SF_ASSERT(!_running, "a hook pass may not start inside a pass of the same hook");
  Settle();
  _running = true;
  _joinedSeen = 0;
  _nextJoined = 0;
  uint64_t cursor = 0;  // the order of the last component the pass reached
  const size_t count = _entries.size();
  for (size_t i = 0; i < count; ++i) {
    Component* component = _entries[i];
    if (!_joined.empty()) VisitJoinedBefore<Hook>(component->_hookOrder, cursor);
    cursor = component->_hookOrder;
    if (component->_live) (component->*Hook)();
  }
  if (!_joined.empty()) VisitJoinedBefore<Hook>(UINT64_MAX, cursor);
  _running = false;
}

template void HookList::Run<&Component::OnUpdate>();
template void HookList::Run<&Component::OnLateUpdate>();
template void HookList::Run<&Component::OnPhysicsStep>();

}  // namespace sf
