#include "app/render/FigureSkinning.h"

#include <cmath>
#include <string>

#include "app/render/StickmanPose.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace stickfall {
namespace {

// The animator that drives a stickman: on the renderer's object or on its parent (a rig keeps
// the animator on the figure's root and the mesh on a child). Deeper parents are not asked: a
// boss's animator must not make the stickmen standing on it limp.
sf::Animator* AnimatorOf(const sf::SkinnedMeshRenderer& renderer) {
  const sf::SceneObject& object = renderer.gameObject();
  if (sf::Animator* own = object.GetComponent<sf::Animator>()) return own;
  const sf::Transform* parent = object.transform().parent();
  return parent != nullptr ? parent->gameObject().GetComponent<sf::Animator>() : nullptr;
}

float Fract(double value) { return static_cast<float>(value - std::floor(value)); }

// Seconds of one run or limp cycle when the motion's clip gives no length.
constexpr double kCycleSeconds = 0.7;

}  // namespace

FigureSkinning::FigureSkinning(size_t maxVertices, size_t maxIndices)
    : _maxVertices(maxVertices), _maxIndices(maxIndices) {
  _skin.reserve(64);
  _skinNormals.reserve(64);
  _vertices.reserve(maxVertices);
  _indices.reserve(maxIndices);
  _partBoxes.reserve(16);
}

void FigureSkinning::Clear() {
  _vertices.clear();
  _indices.clear();
}

const FigureSkinning::PartBoxes& FigureSkinning::PartsOf(const sf::Mesh& mesh) {
  for (const PartBoxes& known : _partBoxes) {
    if (known.mesh == &mesh) return known;
  }
  PartBoxes made{&mesh, {}, {}};
  for (size_t v = 0; v < mesh.positions.size() && v < mesh.boneIndices.size(); ++v) {
    const size_t bone = mesh.boneIndices[v];
    if (bone >= made.parts.size()) {
      made.parts.resize(bone + 1);
      made.used.resize(bone + 1, false);
    }
    if (!made.used[bone]) {
      made.parts[bone] = {mesh.positions[v], glm::vec3(0)};
      made.used[bone] = true;
    } else {
      made.parts[bone].Encapsulate(mesh.positions[v]);
    }
  }
  // Vertices without a bone index follow the object: one more part, after the bones.
  if (mesh.boneIndices.size() < mesh.positions.size()) {
    const size_t rest = std::max(made.parts.size(), mesh.bindPoses.size());
    made.parts.resize(rest + 1);
    made.used.resize(rest + 1, false);
    for (size_t v = mesh.boneIndices.size(); v < mesh.positions.size(); ++v) {
      if (!made.used[rest]) {
        made.parts[rest] = {mesh.positions[v], glm::vec3(0)};
        made.used[rest] = true;
      } else {
        made.parts[rest].Encapsulate(mesh.positions[v]);
      }
    }
  }
  _partBoxes.push_back(std::move(made));
  return _partBoxes.back();
}

sf::Bounds FigureSkinning::Prepare(const sf::SkinnedMeshRenderer& renderer) {
  PoseStickman(renderer);
  // A vertex whose bone the renderer has no matrix for stays with the object: the last entry.
  const glm::mat4& own = renderer.transform().localToWorldMatrix();
  _skin.push_back(own);
  const PartBoxes& parts = PartsOf(*renderer.sharedMesh);
  const size_t fallback = _skin.size() - 1;
  bool any = false;
  sf::Bounds box{glm::vec3(own[3]), glm::vec3(0)};
  for (size_t bone = 0; bone < parts.parts.size(); ++bone) {
    if (!parts.used[bone]) continue;
    const sf::Bounds placed = parts.parts[bone].Transformed(_skin[std::min(bone, fallback)]);
    if (any) {
      box.Encapsulate(placed);
    } else {
      box = placed;
      any = true;
    }
  }
  return box;
}

bool FigureSkinning::Skin(const sf::Mesh& mesh, const glm::vec4& color) {
  const size_t base = _vertices.size();
  if (base + mesh.positions.size() > _maxVertices ||
      _indices.size() + mesh.indices.size() > _maxIndices) {
    return false;
  }
  _skinNormals.clear();
  for (const glm::mat4& m : _skin) {
    // The cofactor matrix turns normals correctly under any scale, without an inverse.
    const glm::mat3 l(m);
    _skinNormals.emplace_back(glm::cross(l[1], l[2]), glm::cross(l[2], l[0]), glm::cross(l[0], l[1]));
  }
  const size_t fallback = _skin.size() - 1;
  for (size_t v = 0; v < mesh.positions.size(); ++v) {
    size_t bone = v < mesh.boneIndices.size() ? mesh.boneIndices[v] : fallback;
    if (bone > fallback) bone = fallback;
    const glm::vec3 normal = v < mesh.normals.size() ? mesh.normals[v] : glm::vec3(0, 1, 0);
    _vertices.push_back({glm::vec3(_skin[bone] * glm::vec4(mesh.positions[v], 1)),
                         _skinNormals[bone] * normal, color});
  }
  const size_t count = mesh.positions.size();
  const size_t whole = mesh.indices.size() - mesh.indices.size() % 3;
  for (size_t i = 0; i < whole; ++i) {
    const uint32_t index = mesh.indices[i];
    // An index past the vertices would read another figure's: draw this one's first instead.
    _indices.push_back(static_cast<uint32_t>(base + (index < count ? index : 0)));
  }
  return true;
}

void FigureSkinning::PoseStickman(const sf::SkinnedMeshRenderer& renderer) {
  renderer.SkinMatrices(_skin);
  const sf::Mesh& mesh = *renderer.sharedMesh;
  if (mesh.name != "Stickman" || _skin.size() != sf::Mesh::kBoneCount) return;
  // A figure without a live animator is a ragdoll: its bones are where physics put them.
  sf::Animator* animator = AnimatorOf(renderer);
  if (animator == nullptr || !animator->isActiveAndEnabled()) return;
  const sf::AnimatorState* state = animator->currentState();
  if (state == nullptr) return;
  const std::string& name = state->motion.name.empty() ? state->name : state->motion.name;
  const float phase = state->motion.length > 0 ? animator->normalizedTime()
                                               : Fract(animator->stateTime() / kCycleSeconds);
  const StickmanPose pose =
      StickmanPose::For(StickmanPose::MotionFromName(name), phase, mesh.bounds().max().y);
  // Each bone turns about its joint: undo the bind pose, turn, bind again. The body placement
  // applies in the renderer's own space.
  const glm::mat4& own = renderer.transform().localToWorldMatrix();
  const glm::mat4 body = own * pose.body * glm::inverse(own);
  for (size_t b = 0; b < _skin.size(); ++b) {
    const glm::mat4& bind = renderer.bindPose(b);
    _skin[b] = body * _skin[b] * glm::inverse(bind) * glm::mat4_cast(pose.bones[b]) * bind;
  }
}

}  // namespace stickfall
