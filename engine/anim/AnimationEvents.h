#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Event.h"

namespace sf {

// The listeners of one animating component, by the function name that clip events carry.
// A clip event "AnimFunction" invokes Listen("AnimFunction"); a name nobody listens to does
// nothing. Lists are made when first asked for, so listen at creation, not during play.
class AnimationEvents {
 public:
  AnimationEvents() = default;
  // A copied component starts with no listeners: runtime subscriptions belong to the original's
  // neighbours, and the copy's own neighbours subscribe again when they are created.
  AnimationEvents(const AnimationEvents&) {}
  AnimationEvents& operator=(const AnimationEvents&) { return *this; }

  Event<>& Listen(std::string_view function) {
    for (auto& [name, list] : _lists) {
      if (name == function) return list;
    }
    _lists.emplace_back(std::string(function), Event<>());
    return _lists.back().second;
  }

  // By index: a listener may ask for a new list while this runs, and growing a deque
  // invalidates its iterators (not its elements).
  void Fire(std::string_view function) {
    for (size_t i = 0; i < _lists.size(); ++i) {
      if (_lists[i].first == function) _lists[i].second.Invoke();
    }
  }

 private:
  std::deque<std::pair<std::string, Event<>>> _lists;  // a deque keeps handed-out lists in place
};

}  // namespace sf
