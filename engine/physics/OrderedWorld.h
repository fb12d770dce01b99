#pragma once
// Bullet's dynamics world with its list of objects always in the order of their serials. Bullet
// takes an object out by moving its last one into the gap, so the list would follow the history
// of what came and went; the islands it builds, and with them the order in which the solver
// meets bodies, go by that list. Kept in order, they follow from what is in the world. Internal.
#include <btBulletDynamicsCommon.h>

namespace fl {

class OrderedWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void addCollisionObject(btCollisionObject* object, int group, int mask) override;
  void removeCollisionObject(btCollisionObject* object) override;
  void removeRigidBody(btRigidBody* body) override;

 private:
  // Moves the object just added at the end back to its place.
  void Settle(btCollisionObject& object);
  // After Bullet moved the last object into the gap at `hole`: it goes back to the end.
  void Close(int hole);
};

}  // namespace fl
