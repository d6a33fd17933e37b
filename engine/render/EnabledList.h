#pragma once

#include <cstddef>
#include <vector>

namespace sf {

// A member's place in an EnabledList. A copy (an object template's instance) starts out of the
// list: it joins when it is enabled itself.
struct EnabledPlace {
  int value = -1;
  EnabledPlace() = default;
  EnabledPlace(const EnabledPlace&) {}
  EnabledPlace& operator=(const EnabledPlace&) { return *this; }
};

// The components of one kind that are active and enabled right now, for the front end: a busy
// level holds tens of thousands of objects (every holder's hidden ragdoll, the pools), and
// looking through all of them each frame for the few thousand that draw cost more than drawing.
//
// Each member keeps its own place in the list, so joining and leaving are constant time; leaving
// moves the last member into the hole, so the order is the same from run to run but is not the
// order of creation. Room for `reserve` members is made before the first frame; beyond it the
// list grows like any vector.
template <class T>
class EnabledList {
 public:
  explicit EnabledList(size_t reserve) { _members.reserve(reserve); }

  // `place` is the member's own field.
  void Join(T* member, EnabledPlace& place) {
    if (place.value >= 0) return;
    place.value = static_cast<int>(_members.size());
    _members.push_back(member);
  }
  void Leave(EnabledPlace& place, EnabledPlace T::*placeOf) {
    if (place.value < 0) return;
    const int hole = place.value;
    place.value = -1;
    T* last = _members.back();
    _members.pop_back();
    if (static_cast<size_t>(hole) == _members.size()) return;  // it was the last
    _members[static_cast<size_t>(hole)] = last;
    (last->*placeOf).value = hole;
  }
  const std::vector<T*>& members() const { return _members; }

 private:
  std::vector<T*> _members;
};

}  // namespace sf
