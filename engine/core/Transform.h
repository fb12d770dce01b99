#pragma once
// Position, rotation and scale relative to the parent; world values are derived on request by
// walking up the (shallow) parent chain. Coordinates are left-handed: +x right, +y up, +z forward.
//
// The local-to-world matrix is kept from the last time it was asked for, with the local values
// and the parent's matrix it came from: most transforms do not move in a frame, and reading a
// child's position needs its parents' matrices. Since the local values are public fields that
// anyone writes, the kept matrix is checked against them (by their bits) on every read, which
// costs a few compares per level instead of three matrix products.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fl {

class Transform final : public Component {
  FL_TYPE(Transform, Component)
 public:
  Vector3 localPosition{0, 0, 0};
  Quaternion localRotation{1, 0, 0, 0};
  Vector3 localScale{1, 1, 1};

  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t i) const { return children_[i]; }
  Transform* root();
  // Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  // Looks a descendant up by a relative path of names ("Canvas/Start/Label").
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;

  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 lossyScale() const;
  Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
  Vector3 localEulerAngles() const { return math::EulerAngles(localRotation); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
  Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
  Vector3 right() const { return rotation() * Vector3(1, 0, 0); }

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const;

  void Translate(const Vector3& delta) { SetPosition(position() + delta); }
  void Rotate(const Vector3& eulerDegrees);  // about local axes

  static void Reflect(TypeBuilder<Transform>& t) {
    t.Field("position", &Transform::localPosition)
        .Field("rotation", &Transform::localRotation)
        .Field("scale", &Transform::localScale);
  }

 private:
  friend class GameObject;
  friend class World;
  friend class WorldCopy;
  void Detach();
  // The kept local-to-world matrix, brought up to date first.
  const glm::mat4& WorldMatrix() const;

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  struct WorldCache {
    Vector3 position{0}, scale{0};
    Quaternion rotation{0, 0, 0, 0};
    const Transform* parent = nullptr;
    uint64_t parentStamp = 0;
    uint64_t stamp = 0;  // unique across all transforms and bumped whenever matrix changes; 0: none
    glm::mat4 matrix{1};
  };
  mutable WorldCache world_;
};

}  // namespace fl
