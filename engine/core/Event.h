#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

#include "engine/core/Ref.h"

namespace sf {

using SubscriptionId = uint32_t;

// A callback list. Handlers run in the order they were added. A handler added with an owner is
// skipped once its owner is destroyed, so a list that outlives a scene never calls into it.
// Adding or removing handlers while the list runs is safe: handlers added during a run wait for
// the next one, removed ones are not called again.
//
// Editor-bound handlers (a target object, a method, a constant argument) use Bind: the target is
// passed at call time instead of being captured, so copying an object tree can re-point the
// binding at the copy's own target through VisitRefs.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using BoundHandler = std::function<void(Object& target, Args...)>;

  SubscriptionId Add(Handler handler) { return Push({}, false, std::move(handler), {}); }
  SubscriptionId Add(const Object* owner, Handler handler) {
    return Push(RefBase(owner), true, std::move(handler), {});
  }
  SubscriptionId Bind(const Object* target, BoundHandler handler) {
    return Push(RefBase(target), true, {}, std::move(handler));
  }

  void Remove(SubscriptionId id) {
    for (Entry& entry : _entries) {
      if (entry.id == id) entry.removed = true;
    }
    Compact();
  }

  void Clear() {
    for (Entry& entry : _entries) entry.removed = true;
    Compact();
  }

  void Invoke(Args... args) {
    ++_running;
    const size_t count = _entries.size();  // handlers added now wait for the next run
    for (size_t i = 0; i < count; ++i) {
      Entry& entry = _entries[i];  // a deque keeps references valid while handlers add more
      if (entry.removed) continue;
      if (!entry.owned) {
        entry.handler(args...);
        continue;
      }
      Object* owner = entry.owner.GetObject();
      if (owner == nullptr) {
        entry.removed = true;
        continue;
      }
      if (entry.bound) {
        entry.bound(*owner, args...);
      } else {
        entry.handler(args...);
      }
    }
    --_running;
    Compact();
  }

  // Handlers that would still run (owners alive, not removed).
  size_t Count() const {
    size_t live = 0;
    for (const Entry& entry : _entries) {
      live += !entry.removed && (!entry.owned || entry.owner.GetObject() != nullptr) ? 1 : 0;
    }
    return live;
  }

  void VisitRefs(RefVisitor& visitor) {
    for (Entry& entry : _entries) {
      if (entry.owned) visitor.Visit(entry.owner);
    }
  }

 private:
  struct Entry {
    RefBase owner;
    bool owned = false;
    bool removed = false;
    SubscriptionId id = 0;
    Handler handler;
    BoundHandler bound;
  };

  SubscriptionId Push(RefBase owner, bool owned, Handler handler, BoundHandler bound) {
    Entry entry;
    entry.owner = owner;
    entry.owned = owned;
    entry.id = ++_nextId;
    entry.handler = std::move(handler);
    entry.bound = std::move(bound);
    _entries.push_back(std::move(entry));
    return _nextId;
  }

  void Compact() {
    if (_running > 0) return;
    std::erase_if(_entries, [](const Entry& entry) { return entry.removed; });
  }

  std::deque<Entry> _entries;
  SubscriptionId _nextId = 0;
  int _running = 0;
};

}  // namespace sf
