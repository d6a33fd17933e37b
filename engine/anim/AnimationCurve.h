#pragma once

#include <vector>

namespace sf {

// One key of a curve. Tangents are slopes (value per unit of time) on each side of the key; an
// infinite tangent holds the key's value until the next key (a step).
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  bool operator==(const Keyframe&) const = default;
};

// A float over time: cubic Hermite between neighbouring keys, the first and last values held
// before and after the keys, 0 with no keys. Keys are kept sorted by time.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

  // Replaces every key. Unsorted keys are sorted; of keys sharing a time, the last one given
  // stays (content written by hand is allowed to repeat a time).
  void SetKeys(std::vector<Keyframe> keys);
  // Adds a key with flat tangents, so the curve peaks exactly at a key that is higher than its
  // neighbours. A key at a time that exists replaces it. Returns the key's index.
  int AddKey(float time, float value);
  int AddKey(const Keyframe& key);
  void RemoveKey(int index);
  void Clear() { _keys.clear(); }

  const std::vector<Keyframe>& keys() const { return _keys; }
  int length() const { return static_cast<int>(_keys.size()); }
  // Time of the last key; 0 with no keys.
  float lastKeyTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

  float Evaluate(float time) const;

  bool operator==(const AnimationCurve&) const = default;

 private:
  std::vector<Keyframe> _keys;
};

}  // namespace sf
