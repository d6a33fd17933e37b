#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sf {

class SceneObject;

enum class Space { World, Self };

// The placement of a scene object. Local position, rotation and scale are kept; world values are
// derived on demand and cached until this transform or a parent changes.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : _owner(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& gameObject() const { return *_owner; }

  // --- local placement ---
  const glm::vec3& localPosition() const { return _localPosition; }
  const glm::quat& localRotation() const { return _localRotation; }
  const glm::vec3& localScale() const { return _localScale; }
  glm::vec3 localEulerAngles() const;
  void SetLocalPosition(const glm::vec3& position);
  void SetLocalRotation(const glm::quat& rotation);
  void SetLocalScale(const glm::vec3& scale);
  void SetLocalEulerAngles(const glm::vec3& degrees);
  void SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

  // --- world placement ---
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 eulerAngles() const;
  // World scale as if no parent were rotated (exact for uniform scales).
  glm::vec3 lossyScale() const;
  void SetPosition(const glm::vec3& position);
  void SetRotation(const glm::quat& rotation);
  void SetEulerAngles(const glm::vec3& degrees);
  void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;
  // Turns the transform so that +z points along the direction.
  void SetForward(const glm::vec3& direction);

  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& point) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
  glm::vec3 TransformDirection(const glm::vec3& direction) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;
  glm::vec3 TransformVector(const glm::vec3& vector) const;

  void Translate(const glm::vec3& delta, Space space = Space::Self);
  void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

  // --- hierarchy ---
  Transform* parent() const { return _parent; }
  Transform& root();
  // keepWorldPlacement true keeps where the object is in the world; false keeps its local
  // values, so it moves with its new parent.
  void SetParent(Transform* newParent, bool keepWorldPlacement = true);
  size_t childCount() const { return _children.size(); }
  Transform* GetChild(size_t index) const { return _children[index]; }
  const std::vector<Transform*>& children() const { return _children; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& other) const;
  // A descendant by a "/"-separated path of names; nullptr when a name is missing.
  Transform* Find(std::string_view path) const;

  // Changes whenever the world placement of this transform changes (also through a parent), so
  // a system can tell that something moved since it last looked.
  uint32_t version() const { return _version; }
  // Counts world-placement changes of every transform in the process, so a system can tell in
  // one compare that nothing at all moved since it last looked.
  static uint64_t changeCount() { return _changeCount; }
  // Marks this transform as one a system places things from (a collider's, or the root it hangs
  // from). Its changes also count in watchedChangeCount(), so the system can tell that none of
  // its transforms moved while others did (a bullet that only queries). Never cleared: a mark
  // that outlives its use costs one look, never a missed move.
  void Watch() { _watched = true; }
  static uint64_t watchedChangeCount() { return _watchedChangeCount; }

 private:
  friend class SceneObject;
  friend class Engine;
  void MarkDirty();
  void UpdateWorld() const;
  void Attach(Transform* newParent, size_t index);
  void Detach();

  SceneObject* _owner;
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;

  glm::vec3 _localPosition{0};
  glm::quat _localRotation{1, 0, 0, 0};
  glm::vec3 _localScale{1};

  mutable glm::mat4 _world{1};
  mutable glm::quat _worldRotation{1, 0, 0, 0};
  mutable bool _dirty = true;
  uint32_t _version = 0;
  bool _watched = false;
  static inline uint64_t _changeCount = 0;
  static inline uint64_t _watchedChangeCount = 0;
};

}  // namespace sf
