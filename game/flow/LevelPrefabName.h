#pragma once

#include "engine/core/Component.h"

namespace stickfall {

// Marks a level template with its number. Nothing reads it; it tells a designer looking at a
// running level which template it came from.
class LevelPrefabName : public sf::Component {
 public:
  // The marker created last.
  static inline sf::Ref<LevelPrefabName> level;

  int prefabName = 0;

  void OnCreate() override { level = this; }
};

}  // namespace stickfall
