#include "engine/physics/DrawPoses.h"

#include "engine/core/Transform.h"
#include "engine/physics/BodyProxy.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/NodePose.h"

namespace fl {

using bullet::FromBt;

void DrawPoses::Show(const ProxyList<BodyProxy>& bodies, uint64_t step, float along) {
  kept_.clear();
  for (const auto& b : bodies) {
    if (b->kinematic() || b->shownStep != step || b->shownFrom == b->shownTo) continue;
    Transform& node = b->owner->transform();
    const NodePose now = NodePose::Of(node);
    if (now.position != b->nodePosition || now.rotation != b->nodeRotation) continue;
    kept_.push_back({&node, node.localPosition, node.localRotation});
    const btVector3 at = b->shownFrom.getOrigin().lerp(b->shownTo.getOrigin(), along);
    const btQuaternion turn = b->shownFrom.getRotation().slerp(b->shownTo.getRotation(), along);
    node.SetPositionAndRotation(FromBt(at), FromBt(turn));
  }
}

void DrawPoses::Restore() {
  // The very numbers it had: physics, and everything else, find the node untouched.
  for (const Kept& k : kept_) {
    k.node->localPosition = k.position;
    k.node->localRotation = k.rotation;
  }
  kept_.clear();
}

}  // namespace fl
