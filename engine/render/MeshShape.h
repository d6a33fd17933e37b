#pragma once

#include <glm/glm.hpp>

namespace sf {

// A built-in mesh by name and measures, as content describes it:
//   {"shape": "capsule", "radius": 0.2, "height": 1.8, "segments": 16}
// MeshLibrary turns equal descriptions into one shared Mesh. Only the measures of `kind` mean
// anything; the others keep their defaults, so two equal shapes always compare equal.
struct MeshShape {
  enum class Kind { None, Box, Sphere, Capsule, Cylinder, Cone, Plane, Stickman, JointedStickman };

  Kind kind = Kind::None;
  glm::vec3 size{1};  // box: width, height, depth; plane: width in x, depth in z (y is 0)
  float radius = 0.5f;
  float height = 2;   // capsule (caps included), cylinder, cone, both stickmen
  int segments = 24;  // around y
  int rings = 12;     // sphere: pole to pole; capsule: in each cap

  // The shape with the measures its mesh builder uses when content gives none.
  static MeshShape Default(Kind kind);
  bool operator==(const MeshShape&) const = default;
};

}  // namespace sf
