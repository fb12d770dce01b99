#pragma once
// Physics' side of one live collider. A solid collider of a body is a child of the body's
// compound shape; every other collider is a Bullet collision object of its own. Internal.
#include <memory>

#include <btBulletCollisionCommon.h>

#include "engine/core/Math.h"
#include "engine/physics/ColliderFields.h"
#include "engine/physics/NodePose.h"
#include "engine/physics/NodeWatch.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/ShapeKey.h"

namespace fl {

class Collider;
class Transform;

class ColliderProxy final : public PhysicsProxy {
 public:
  ColliderProxy(PhysicsWorld& world, Collider& owner, uint64_t serial);
  ~ColliderProxy() override;

  // What a sync that finds nothing changed reads, together at the front so that it takes as few
  // cache lines as it can: the collider's fields and its node's chain as the last sync found
  // them, the body it moves with and that body's pose counter then, and the world's epoch then.
  // All equal: nothing to tell Bullet.
  Collider* const owner;
  const Transform* const node;  // the collider's own node, for good
  BodyProxy* body = nullptr;    // the body it moves with
  uint32_t seenBodyPose = 0;
  uint32_t epoch = 0;
  ColliderFields fields;
  bool placed = false;
  NodeWatch watch;

  size_t slot = 0;  // index in the world's collider list

  // As last handed to Bullet.
  int child = -1;  // index in the body's compound, for a body's solid collider
  bool trigger = false;
  int layer = 0;
  ShapeKey key;
  btTransform at = btTransform::getIdentity();  // world pose, or pose in the body for a child
  // The shape's world pose as last seen: equal numbers, and an equal body pose counter, mean
  // nothing to tell Bullet.
  Vector3 seenCenter{0, 0, 0};
  Quaternion seenRotation{1, 0, 0, 0};
  // Resized since it last moved (a standalone collider): queries take its bounds as exact, as
  // for a collider just placed. See RayCollector.
  bool fitted = false;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // standalone colliders only

  // Its node's world pose, worked out again only when the watch sees a change; which body it
  // belongs to is looked up again only when its parent chain or the world's epoch has changed.
  NodePose pose;
  Vector3 localCenter{0, 0, 0};  // the collider's centre, and where that put it in the world
  Vector3 worldCenter{0, 0, 0};
  BodyProxy* resolved = nullptr;
};

}  // namespace fl
