#pragma once

#include "engine/services/PublisherLevel.h"

namespace sf {

// The publisher SDK: hands out a level object per level number, which reports progression.
class Publisher {
 public:
  explicit Publisher(AnalyticsSink* sink = nullptr) : _sink(sink) {}
  PublisherLevel Level(int number) const { return PublisherLevel(number, _sink); }

 private:
  AnalyticsSink* _sink;
};

}  // namespace sf
