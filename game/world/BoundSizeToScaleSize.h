#pragma once

#include "engine/core/Component.h"

namespace sf {
class MeshFilter;
}

namespace stickfall {

// The height of its object's mesh as a factor of a reference height, read by a stickman holder
// when it builds its ragdoll.
class BoundSizeToScaleSize : public sf::Component {
 public:
  enum class Type { type1 = 0, type2 = 1 };

  // "_type" in content; the engine's Component already has a member of that name.
  Type _sizeType = Type::type1;
  float scaleFactor = 0;
  float refBoundArea = 0.00840498f;  // kept for content; nothing reads it
  float refY = 0;

  void Init();
  void OnCreate() override { Init(); }

 private:
  sf::MeshFilter* _meshfilter = nullptr;
};

}  // namespace stickfall
