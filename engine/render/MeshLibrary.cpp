/*
 * Turns shape descriptions into meshes and keeps one mesh for each distinct description. Get
 * searches the list in Built and, on a miss, has Build pick the Mesh builder for the kind, then
 * stores the result and adds its vertices to the running total. Has, size and vertexCount read
 * that same state without building; calling Build directly leaves it untouched.
 */
#include "engine/render/MeshLibrary.h"

#include <memory>
#include <utility>
#include <vector>

namespace sf {
namespace {

// Few distinct shapes exist and they are looked up while content loads, never per frame, so a
// list searched in order is enough. Built meshes stay where they are when the list grows.
std::vector<std::pair<MeshShape, std::unique_ptr<Mesh>>>& Built() {
  static std::vector<std::pair<MeshShape, std::unique_ptr<Mesh>>> built;
  return built;
}

size_t& BuiltVertices() {
  static size_t vertices = 0;
  return vertices;
}

}  // namespace

// Sets just the measures where a kind's builder differs from MeshShape's own initial values, so
// these numbers must stay in step with the default arguments in Mesh.h.
MeshShape MeshShape::Default(Kind kind) {
  MeshShape shape;
  shape.kind = kind;
  switch (kind) {
    case Kind::Capsule:
      shape.rings = 6;
      break;
    case Kind::Cone:
      shape.height = 1;
      break;
    case Kind::Plane:
      // The y of 0 matters for lookup: Build ignores it, but {10, 1, 10} would compare unequal and
      // get a second, identical mesh.
      shape.size = {10, 0, 10};
      break;
    case Kind::Stickman:
    case Kind::JointedStickman:
      shape.height = 1.8f;
      break;
    default:
      break;
  }
  return shape;
}

Mesh MeshLibrary::Build(const MeshShape& shape) {
  using Kind = MeshShape::Kind;
  switch (shape.kind) {
    case Kind::Box:
      return Mesh::Box(shape.size);
    case Kind::Sphere:
      return Mesh::Sphere(shape.radius, shape.segments, shape.rings);
    case Kind::Capsule:
      return Mesh::Capsule(shape.radius, shape.height, shape.segments, shape.rings);
    case Kind::Cylinder:
      return Mesh::Cylinder(shape.radius, shape.height, shape.segments);
    case Kind::Cone:
      return Mesh::Cone(shape.radius, shape.height, shape.segments);
    case Kind::Plane:
      return Mesh::Plane(shape.size.x, shape.size.z);
    case Kind::Stickman:
      return Mesh::Stickman(shape.height);
    case Kind::JointedStickman:
      return Mesh::JointedStickman(shape.height);
    case Kind::None:
      break;
  }
  return Mesh();
}

const Mesh& MeshLibrary::Get(const MeshShape& shape) {
  auto& built = Built();
  for (const auto& [known, mesh] : built) {
    if (known == shape) return *mesh;
  }
  // Each mesh has its own allocation, so references handed out earlier survive the list's growth.
  built.emplace_back(shape, std::make_unique<Mesh>(Build(shape)));
  BuiltVertices() += built.back().second->positions.size();
  return *built.back().second;
}

size_t MeshLibrary::size() { return Built().size(); }

bool MeshLibrary::Has(const MeshShape& shape) {
  for (const auto& [known, mesh] : Built()) {
    if (known == shape) return true;
  }
  return false;
}

size_t MeshLibrary::vertexCount() { return BuiltVertices(); }

}  // namespace sf
