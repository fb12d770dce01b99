#pragma once
// Physics queries for game code, on the current world. Without a current world or without
// physics in it they find nothing.
//
// Layer masks have a bit per layer (1 << 8 for layer 8). Trigger volumes are left out unless
// `includeTriggers` says otherwise.
#include <optional>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace fl {

class Physics {
 public:
  static constexpr int kAllLayers = PhysicsWorld::kAllLayers;
  static constexpr int kIgnoreRaycastLayer = 1 << 2;
  static constexpr int kDefaultRaycastLayers = ~kIgnoreRaycastLayer;
  static constexpr float kInfinity = PhysicsWorld::kInfinity;

  static std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                           float maxDistance = kInfinity,
                                           int layerMask = kDefaultRaycastLayers,
                                           bool includeTriggers = false);
  // Nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = kInfinity,
                                            int layerMask = kDefaultRaycastLayers,
                                            bool includeTriggers = false);
  static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& rotation = Quaternion(1, 0, 0, 0),
                                           int layerMask = kAllLayers,
                                           bool includeTriggers = false);

  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  // The current world's physics, or null.
  static PhysicsWorld* Current();
};

}  // namespace fl
