#pragma once

#include <string>
#include <vector>

#include "engine/services/SoundService.h"

namespace sf {

// A player for tests: records, in order, every cue that would have been heard and at what
// volume. Install it with SoundService::Install for code that asks SoundService::Current().
class SoundRecorder : public SoundService {
 public:
  struct Played {
    std::string cue;
    float volume = 0;
    bool operator==(const Played&) const = default;
  };
  std::vector<Played> played;

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Played& p : played) names.push_back(p.cue);
    return names;
  }

 protected:
  void Emit(int index, float volume) override {
    played.push_back({std::string(cue(index).name), volume});
  }
};

}  // namespace sf
