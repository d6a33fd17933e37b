#pragma once

// How content describes a built-in mesh (a mesh filter's or a skinned renderer's "mesh"):
//   {"shape": "box", "size": [1, 2, 1]}
//   {"shape": "capsule", "radius": 0.2, "height": 1.8, "segments": 16}
// Each shape takes only its own measures; a measure left out keeps the builder's default.
// Header-only, like EngineComponentFields.h, which includes it.

#include <string>
#include <string_view>

#include "engine/assets/Reflect.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshShape.h"

namespace sf {

namespace meshfield {

// Lengths in metres: above zero (a flat or inside-out mesh draws nothing useful) and no larger
// than a long stretch of ground. Segment counts keep round shapes round and cheap.
constexpr float kMaxLength = 10000;
constexpr int kMinSegments = 3, kMaxSegments = 64;
// Built meshes are kept for the whole run and shared by equal descriptions, so what they hold
// grows with the distinct descriptions content gives: at this many vertices in all (about 50 MB
// with their triangles, some 250 of the largest spheres), a new description is refused. The
// shipped content builds about 15 000 (129 meshes). Tests lower it, to reach it without building
// a million vertices.
inline size_t maxLibraryVertices = 1000000;

struct ShapeInfo {
  const char* name;
  MeshShape::Kind kind;
  const char* measures;  // for messages
  bool size, radius, height, segments;
  int minRings, maxRings;  // 0, 0: takes no rings
};
inline constexpr ShapeInfo kShapes[] = {
    {"box", MeshShape::Kind::Box, "\"size\" [x, y, z]", true, false, false, false, 0, 0},
    {"sphere", MeshShape::Kind::Sphere, "\"radius\", \"segments\", \"rings\"", false, true, false,
     true, 2, 64},
    {"capsule", MeshShape::Kind::Capsule, "\"radius\", \"height\", \"segments\", \"rings\"", false,
     true, true, true, 1, 32},
    {"cylinder", MeshShape::Kind::Cylinder, "\"radius\", \"height\", \"segments\"", false, true,
     true, true, 0, 0},
    {"cone", MeshShape::Kind::Cone, "\"radius\", \"height\", \"segments\"", false, true, true, true,
     0, 0},
    {"plane", MeshShape::Kind::Plane, "\"size\" [width, depth]", true, false, false, false, 0, 0},
    {"stickman", MeshShape::Kind::Stickman, "\"height\"", false, false, true, false, 0, 0},
    {"jointedStickman", MeshShape::Kind::JointedStickman, "\"height\"", false, false, true, false,
     0, 0},
};

inline const ShapeInfo* Find(MeshShape::Kind kind) {
  for (const ShapeInfo& info : kShapes) {
    if (info.kind == kind) return &info;
  }
  return nullptr;
}

inline std::string ShapeNames() {
  std::string names;
  for (const ShapeInfo& info : kShapes) {
    names += std::string(names.empty() ? "" : ", ") + "\"" + info.name + "\"";
  }
  return names;
}

inline bool ReadLength(const Json& json, float& value, ContentReader& reader) {
  if (!json.is_number() || !(json.get<double>() > 0) || json.get<double>() > kMaxLength) {
    reader.Expected("a length above 0 and at most " + std::to_string(int(kMaxLength)), json);
    return false;
  }
  value = json.get<float>();
  return true;
}

inline bool ReadCount(const Json& json, int& value, int low, int high, ContentReader& reader) {
  if (!json.is_number_integer() || json.get<int64_t>() < low || json.get<int64_t>() > high) {
    reader.Expected("a whole number from " + std::to_string(low) + " to " + std::to_string(high),
                    json);
    return false;
  }
  value = json.get<int>();
  return true;
}

inline bool ReadSize(const Json& json, glm::vec3& size, bool plane, ContentReader& reader) {
  const size_t count = plane ? 2 : 3;
  if (!json.is_array() || json.size() != count) {
    reader.Expected(plane ? "[width, depth]" : "[x, y, z]", json);
    return false;
  }
  float values[3] = {0, 0, 0};
  bool ok = true;
  for (size_t i = 0; i < count; ++i) {
    auto at = reader.At(i);
    ok = ReadLength(json[i], values[i], reader) && ok;
  }
  if (ok) size = plane ? glm::vec3(values[0], 0, values[1]) : glm::vec3(values[0], values[1], values[2]);
  return ok;
}

}  // namespace meshfield

template <>
struct ContentValue<MeshShape> {
  static constexpr FieldKind kind = FieldKind::Record;
  static std::string Expected() {
    return "a mesh: {\"shape\": one of " + meshfield::ShapeNames() + ", and its measures}";
  }
  // A faulty description changes nothing: the filter keeps the mesh it had.
  static void Read(const Json& json, MeshShape& value, ContentReader& r) {
    if (json.is_null()) {
      value = MeshShape{};
      return;
    }
    if (!json.is_object() || !json.contains("shape")) return r.Expected(Expected(), json);
    const meshfield::ShapeInfo* info = nullptr;
    {
      auto at = r.At("shape");
      const Json& name = json["shape"];
      for (const meshfield::ShapeInfo& known : meshfield::kShapes) {
        if (name.is_string() && name.get_ref<const std::string&>() == known.name) info = &known;
      }
      if (info == nullptr) return r.Expected("one of " + meshfield::ShapeNames(), name);
    }
    MeshShape made = MeshShape::Default(info->kind);
    bool ok = true;
    for (const auto& [key, measure] : json.items()) {
      if (key == "shape") continue;
      auto at = r.At(key);
      if (key == "size" && info->size) {
        ok = meshfield::ReadSize(measure, made.size, info->kind == MeshShape::Kind::Plane, r) && ok;
      } else if (key == "radius" && info->radius) {
        ok = meshfield::ReadLength(measure, made.radius, r) && ok;
      } else if (key == "height" && info->height) {
        ok = meshfield::ReadLength(measure, made.height, r) && ok;
      } else if (key == "segments" && info->segments) {
        ok = meshfield::ReadCount(measure, made.segments, meshfield::kMinSegments,
                                  meshfield::kMaxSegments, r) &&
             ok;
      } else if (key == "rings" && info->maxRings > 0) {
        ok = meshfield::ReadCount(measure, made.rings, info->minRings, info->maxRings, r) && ok;
      } else {
        r.Fail("a " + std::string(info->name) + " takes " + info->measures + ", not \"" + key +
               "\"");
        ok = false;
      }
    }
    if (!ok) return;
    if (!MeshLibrary::Has(made) && MeshLibrary::vertexCount() >= meshfield::maxLibraryVertices) {
      r.Fail("the built-in meshes hold " + std::to_string(MeshLibrary::vertexCount()) +
             " vertices, at the limit of " + std::to_string(meshfield::maxLibraryVertices) +
             ": a mesh of new measures is left out");
      return;
    }
    value = made;
  }
  // Only the measures that differ from the shape's defaults, as a designer would write it.
  static Json Write(const MeshShape& value, ContentWriter&) {
    const meshfield::ShapeInfo* info = meshfield::Find(value.kind);
    if (info == nullptr) return nullptr;
    const MeshShape usual = MeshShape::Default(value.kind);
    Json out = Json::object();
    out["shape"] = info->name;
    if (info->size && value.size != usual.size) {
      out["size"] = value.kind == MeshShape::Kind::Plane
                        ? Json::array({value.size.x, value.size.z})
                        : Json::array({value.size.x, value.size.y, value.size.z});
    }
    if (info->radius && value.radius != usual.radius) out["radius"] = value.radius;
    if (info->height && value.height != usual.height) out["height"] = value.height;
    if (info->segments && value.segments != usual.segments) out["segments"] = value.segments;
    if (info->maxRings > 0 && value.rings != usual.rings) out["rings"] = value.rings;
    return out;
  }
};

}  // namespace sf
