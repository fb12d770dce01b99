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

NodePose NodePose::Of(const Transform& node) {
  NodePose pose;
  pose.position = node.localPosition;
  pose.rotation = node.localRotation;
  pose.scale = node.localScale;
  if (!node.parent()) return pose;  // most colliders: nothing to multiply
  pose.hasParent = true;
  pose.matrix = LocalMatrix(node);
  for (const Transform* p = node.parent(); p; p = p->parent()) {
    pose.matrix = LocalMatrix(*p) * pose.matrix;
    pose.rotation = p->localRotation * pose.rotation;
    pose.scale = p->localScale * pose.scale;
  }
  pose.position = Vector3(pose.matrix[3]);
  return pose;
}

}  // namespace fl
