#pragma once
// A node's world pose in one walk up its parents. Physics asks for every collider's pose before
// each step and each query, so it cannot afford Transform's separate position/rotation/scale
// walks. The same node always gives bit-identical numbers, which is what lets physics tell
// "unchanged" by plain comparison.
#include "engine/core/Math.h"

namespace fl {

class Transform;

struct NodePose {
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1, 1, 1};  // lossy, like Transform::lossyScale
  glm::mat4 matrix{1};     // local to world; only built for nodes with a parent
  bool hasParent = false;

  static NodePose Of(const Transform& node) {
    NodePose pose;
    pose.Read(node);
    return pose;
  }
  // The same, in place: physics keeps one beside every collider, and building a copy to assign
  // costs a round trip of the whole matrix through memory.
  void Read(const Transform& node);
  Vector3 TransformPoint(const Vector3& local) const {
    if (!hasParent) return local == Vector3(0) ? position : position + rotation * (scale * local);
    return Vector3(matrix * glm::vec4(local, 1));
  }
};

}  // namespace fl
