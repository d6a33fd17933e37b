#pragma once

#include <cstddef>

#include "engine/render/Mesh.h"
#include "engine/render/MeshShape.h"

namespace sf {

// The meshes content builds from descriptions. Equal descriptions give the same Mesh, so a
// template copied 300 times builds its mesh once and the front end uploads and batches it once
// (it knows meshes by address). Meshes are never freed: a filter may hold one for as long as the
// program runs, and a reloaded description that changed adds a mesh instead of replacing one.
class MeshLibrary {
 public:
  // Builds on first use; a Kind::None shape gives an empty mesh.
  static const Mesh& Get(const MeshShape& shape);
  static Mesh Build(const MeshShape& shape);
  // How many meshes were built so far.
  static size_t size();
  // Whether the mesh of `shape` is built already, so asking for it again costs nothing.
  static bool Has(const MeshShape& shape);
  // The vertices of every mesh built so far. Content bounds it (MeshShapeField.h): since meshes
  // are never freed, a file of distinct descriptions would otherwise fill the memory.
  static size_t vertexCount();
};

}  // namespace sf
