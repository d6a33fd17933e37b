/*
 * Keeps the keys in increasing time order and evaluates the cubic between the two that surround a
 * given time. SetKeys sorts and drops repeated times in one pass, while AddKey finds the place by
 * binary search. Evaluate's own search depends on the order they keep.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"

namespace sf {

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  // Stable, so that "the last one given" among equal times is well defined.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  _keys.clear();
  for (const Keyframe& key : keys) {
    if (!_keys.empty() && _keys.back().time == key.time) {
      _keys.back() = key;
    } else {
      _keys.push_back(key);
    }
  }
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }

int AnimationCurve::AddKey(const Keyframe& key) {
  auto at = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  // The search gives the first key not earlier than the new one: its equal, or the place to insert
  // before. insert returns a fresh iterator, since growing the vector invalidates the old one.
  if (at != _keys.end() && at->time == key.time) {
    *at = key;
  } else {
    at = _keys.insert(at, key);
  }
  return static_cast<int>(at - _keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
  SF_ASSERT(index >= 0 && index < length(), "curve key index out of range");
  _keys.erase(_keys.begin() + index);
}

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0;
  if (time <= _keys.front().time) return _keys.front().value;
  if (time >= _keys.back().time) return _keys.back().value;

  // The first key after `time`; the held ends above guarantee one before it too.
  auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  // One infinite side is enough for a step. Let through, the infinity would turn the sum below
  // into infinity or NaN.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;

  const float span = b.time - a.time;
  const float s = (time - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Slopes are per unit of time but s runs from 0 to 1, hence the factor span. With flat tangents,
  // values 0 and 10 and s = 0.25, h01 is 0.15625 and the result 1.5625.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace sf
