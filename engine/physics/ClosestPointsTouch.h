#pragma once
// Bullet's own answer to whether two convex shapes touch: its closest-points algorithm for the
// pair (GJK, EPA once they overlap, or a dedicated one) reports a point at distance <= 0. Slow,
// but it covers every pair of shapes; the trigger test asks it what the exact overlap test
// cannot decide. Internal.
class btDispatcher;
struct btCollisionObjectWrapper;
struct btDispatcherInfo;

namespace fl {

bool ClosestPointsTouch(btDispatcher& dispatcher, const btDispatcherInfo& info,
                        const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b);

}  // namespace fl
