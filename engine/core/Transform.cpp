/*
 * Stores placement relative to the parent and derives world values from it on demand. Setters
 * write local values and call MarkDirty, which spreads through the children; the next world read
 * goes through UpdateWorld, which brings the parents up to date first. World setters convert their
 * argument into the parent's space and then use the local setters. Reparenting goes through
 * SetParent, which edits the sibling lists, restores the placement if asked and finally tells the
 * owning object.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Assert.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"

namespace sf {

glm::vec3 Transform::localEulerAngles() const { return Math::EulerAngles(_localRotation); }

void Transform::SetLocalPosition(const glm::vec3& position) {
  _localPosition = position;
  MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
  _localRotation = glm::normalize(rotation);
  MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
  _localScale = scale;
  MarkDirty();
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  SetLocalRotation(Math::Euler(degrees));
}

void Transform::SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
  _localPosition = position;
  _localRotation = glm::normalize(rotation);
  MarkDirty();
}

void Transform::MarkDirty() {
  ++_version;
  ++_changeCount;
  // Adds 1 for a watched transform and 0 for any other.
  _watchedChangeCount += _watched;
  // A dirty transform always has dirty children (reading a child cleans its parents first), so
  // the walk can stop here. The version is still bumped above: nobody has read it since.
  if (_dirty) return;
  _dirty = true;
  for (Transform* child : _children) child->MarkDirty();
}

void Transform::UpdateWorld() const {
  if (!_dirty) return;
  // Read from right to left: a point is scaled, then rotated, then moved.
  glm::mat4 local = glm::translate(glm::mat4(1), _localPosition) * glm::mat4_cast(_localRotation) *
                    glm::scale(glm::mat4(1), _localScale);
  if (_parent != nullptr) {
    // This call updates the parent's own cache first, so the recursion climbs as far as the
    // nearest clean ancestor.
    _world = _parent->localToWorldMatrix() * local;
    // Rotation is carried separately from the matrix, whose axes also hold scale. Normalizing
    // keeps rounding errors from building up down a deep hierarchy.
    _worldRotation = glm::normalize(_parent->rotation() * _localRotation);
  } else {
    _world = local;
    _worldRotation = _localRotation;
  }
  _dirty = false;
}

const glm::mat4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return _world;
}

// Inverted anew on each call, not cached. It needs non-zero scales along the whole parent chain,
// because a zero one leaves the matrix without an inverse.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

glm::quat Transform::rotation() const {
  UpdateWorld();
  return _worldRotation;
}

glm::vec3 Transform::eulerAngles() const { return Math::EulerAngles(rotation()); }

// Multiplies the scales axis by axis up to the root: a local scale of 3 under a parent of 2 gives
// 6.
glm::vec3 Transform::lossyScale() const {
  return _parent != nullptr ? _parent->lossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(const glm::vec3& position) {
  if (_parent == nullptr) {
    SetLocalPosition(position);
  } else {
    SetLocalPosition(_parent->InverseTransformPoint(position));
  }
}

void Transform::SetRotation(const glm::quat& rotation) {
  if (_parent == nullptr) {
    SetLocalRotation(rotation);
  } else {
    // World rotation is parent * local, so the parent's inverse has to stand on the left to leave
    // the local part.
    SetLocalRotation(glm::inverse(_parent->rotation()) * rotation);
  }
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(Math::Euler(degrees)); }

// The two calls do not disturb each other, since each conversion depends on the parent alone.
void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

glm::vec3 Transform::forward() const { return rotation() * Math::kForward; }
glm::vec3 Transform::right() const { return rotation() * Math::kRight; }
glm::vec3 Transform::up() const { return rotation() * Math::kUp; }

void Transform::SetForward(const glm::vec3& direction) { SetRotation(Math::LookRotation(direction)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
  // The 1 in w lets the matrix's translation apply; TransformVector passes 0 to leave it out while
  // keeping rotation and scale.
  return glm::vec3(localToWorldMatrix() * glm::vec4(point, 1));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(point, 1));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const {
  return rotation() * direction;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
  return glm::inverse(rotation()) * direction;
}

glm::vec3 Transform::TransformVector(const glm::vec3& vector) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(vector, 0));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
  // A Self delta is turned by the rotation but not scaled, so its length stays in world units even
  // under a scaled parent.
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
  const glm::quat turn = Math::Euler(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the transform's own axes; the World branch multiplies
    // on the left to turn about the world's.
    SetLocalRotation(_localRotation * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 direction = target - position();
  // Without a usable direction, as when the target is at this position, the current rotation
  // stays.
  if (Math::Normalized(direction) == glm::vec3(0)) return;
  SetRotation(Math::LookRotation(direction, worldUp));
}

Transform& Transform::root() {
  Transform* node = this;
  while (node->_parent != nullptr) node = node->_parent;
  return *node;
}

void Transform::SetParent(Transform* newParent, bool keepWorldPlacement) {
  if (newParent == _parent) return;
  SF_ASSERT(newParent != this && (newParent == nullptr || !newParent->IsChildOf(*this)),
            "an object cannot become a child of itself or of its own children");
  // World values must be read before Detach, because they depend on the old parent.
  const glm::vec3 worldPosition = position();
  const glm::quat worldRotation = rotation();
  const glm::vec3 worldScale = lossyScale();
  Detach();
  Attach(newParent, newParent != nullptr ? newParent->_children.size() : 0);
  if (keepWorldPlacement) {
    if (newParent != nullptr) {
      _localPosition = newParent->InverseTransformPoint(worldPosition);
      _localRotation = glm::normalize(glm::inverse(newParent->rotation()) * worldRotation);
      const glm::vec3 parentScale = newParent->lossyScale();
      // Divides out the new parent's scale: world 6 under a parent of 2 becomes local 3. An axis
      // where the parent's scale is zero gets 0 instead of a division by zero.
      _localScale = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                              parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                              parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
    } else {
      _localPosition = worldPosition;
      _localRotation = worldRotation;
      _localScale = worldScale;
    }
  }
  _dirty = false;  // force the walk so every child's version moves
  MarkDirty();
  // Comes last because it can run component hooks, which then see the new hierarchy and placement.
  _owner->OnParentChanged();
}

// Expects the parent's list to contain this transform. A root is removed from its scene's list
// instead.
void Transform::Detach() {
  if (_parent == nullptr) {
    _owner->DetachFromSceneRoots();
    return;
  }
  auto& siblings = _parent->_children;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  _parent = nullptr;
}

// The index is clamped to the list's size and applies only under a parent; a root is appended to
// the scene's roots.
void Transform::Attach(Transform* newParent, size_t index) {
  _parent = newParent;
  if (newParent == nullptr) {
    _owner->AttachToSceneRoots();
    return;
  }
  auto& siblings = newParent->_children;
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())),
                  this);
}

// Gives the length of the list if this transform is not in it.
int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>& siblings =
      _parent != nullptr ? _parent->_children : _owner->SceneRootTransforms();
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  std::vector<Transform*>& siblings =
      _parent != nullptr ? _parent->_children : _owner->SceneRootTransforms();
  auto found = std::find(siblings.begin(), siblings.end(), this);
  if (found == siblings.end()) return;
  siblings.erase(found);
  // Clamped after the removal, so the index refers to the list without this transform: in A, B, C,
  // moving A to 1 gives B, A, C, and moving it to 5 gives B, C, A.
  const size_t clamped = std::min(static_cast<size_t>(std::max(index, 0)), siblings.size());
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(clamped), this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* node = this; node != nullptr; node = node->_parent) {
    if (node == &other) return true;
  }
  return false;
}

// Empty parts are skipped, so "a//b" finds the same as "a/b", and an empty path returns this
// transform. The first child with a matching name is taken without backtracking: if two children
// are called "a" and only the second has a "b", "a/b" gives nullptr.
Transform* Transform::Find(std::string_view path) const {
  const Transform* node = this;
  while (!path.empty() && node != nullptr) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (name.empty()) continue;
    const Transform* next = nullptr;
    for (const Transform* child : node->_children) {
      if (child->_owner->name == name) {
        next = child;
        break;
      }
    }
    node = next;
  }
  return const_cast<Transform*>(node);
}

}  // namespace sf
