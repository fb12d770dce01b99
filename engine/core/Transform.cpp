#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/BitDifference.h"
#include "engine/core/GameObject.h"

namespace fl {

FL_DEFINE_TYPE(Transform)

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_)
    t = t->parent_;
  return t;
}

const glm::mat4& Transform::WorldMatrix() const {
  // Stamps come from one counter, so a parent that was replaced by another at the same address
  // never passes for the old one.
  static uint64_t lastStamp = 0;
  const glm::mat4* parentMatrix = parent_ ? &parent_->WorldMatrix() : nullptr;
  WorldCache& c = world_;
  const uint64_t parentStamp = parent_ ? parent_->world_.stamp : 0;
  if (c.stamp != 0 && c.parent == parent_ && c.parentStamp == parentStamp &&
      (bits::Differ(c.position, localPosition) | bits::Differ(c.rotation, localRotation) |
       bits::Differ(c.scale, localScale)) == 0)
    return c.matrix;
  const glm::mat4 local = glm::translate(glm::mat4(1), localPosition) *
                          glm::mat4_cast(localRotation) * glm::scale(glm::mat4(1), localScale);
  c.matrix = parentMatrix ? *parentMatrix * local : local;
  c.position = localPosition;
  c.rotation = localRotation;
  c.scale = localScale;
  c.parent = parent_;
  c.parentStamp = parentStamp;
  c.stamp = ++lastStamp;
  return c.matrix;
}

glm::mat4 Transform::localToWorldMatrix() const {
  return WorldMatrix();
}

Vector3 Transform::position() const {
  if (!parent_) return localPosition;
  return Vector3(parent_->WorldMatrix() * glm::vec4(localPosition, 1));
}

void Transform::SetPosition(const Vector3& p) {
  localPosition = parent_ ? Vector3(parent_->worldToLocalMatrix() * glm::vec4(p, 1)) : p;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quaternion& q) {
  localRotation = parent_ ? glm::inverse(parent_->rotation()) * q : q;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale : localScale;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  return Vector3(localToWorldMatrix() * glm::vec4(p, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * glm::vec4(p, 1));
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return glm::inverse(rotation()) * d;
}

void Transform::Rotate(const Vector3& eulerDegrees) {
  localRotation = localRotation * math::Euler(eulerDegrees);
}

void Transform::Detach() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  for (Transform* t = parent; t; t = t->parent_)
    if (t == this) return;  // would make a cycle
  if (parent && parent->gameObject().isAsset() != gameObject().isAsset()) return;
  const Vector3 p = position();
  const Quaternion q = rotation();
  const Vector3 s = lossyScale();
  Detach();
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(p);
    SetRotation(q);
    const Vector3 ps = parent ? parent->lossyScale() : Vector3(1);
    localScale = Vector3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y,
                         ps.z != 0 ? s.z / ps.z : s.z);
  }
  gameObject().RefreshActive(parent ? parent->gameObject().activeInHierarchy() : true);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (name.empty() || name == ".") continue;
    const Transform* next = nullptr;
    for (const Transform* c : t->children_)
      if (c->gameObject().name == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
  }
  return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return int(std::find(s.begin(), s.end(), this) - s.begin());
}

}  // namespace fl
