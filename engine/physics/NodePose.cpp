/*
 * Multiplies local poses from the node up to its root, each parent on the left. Rotation and scale
 * are also accumulated separately, since a sheared matrix cannot give them back.
 */
#include "engine/physics/NodePose.h"

#include "engine/core/Transform.h"

namespace fl {

namespace {
glm::mat4 LocalMatrix(const Transform& t) {
  glm::mat4 m = glm::mat4_cast(t.localRotation);
  m[0] *= t.localScale.x;
  m[1] *= t.localScale.y;
  m[2] *= t.localScale.z;
  m[3] = glm::vec4(t.localPosition, 1);
  return m;
}
}  // namespace

void NodePose::Read(const Transform& node) {
  position = node.localPosition;
  rotation = node.localRotation;
  scale = node.localScale;
  hasParent = node.parent() != nullptr;
  // The matrix keeps its earlier contents here; TransformPoint does not read it without a parent.
  if (!hasParent) return;  // most colliders: nothing to multiply
  glm::mat4 m = LocalMatrix(node);
  for (const Transform* p = node.parent(); p; p = p->parent()) {
    m = LocalMatrix(*p) * m;
    rotation = p->localRotation * rotation;
    scale = p->localScale * scale;
  }
  matrix = m;
  position = Vector3(m[3]);
}

}  // namespace fl
