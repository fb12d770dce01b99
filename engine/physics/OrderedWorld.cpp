#include "engine/physics/OrderedWorld.h"

#include "engine/physics/PhysicsProxy.h"

namespace fl {

namespace {
uint64_t SerialOf(const btCollisionObject& object) {
  return PhysicsProxy::Of(&object)->serial;
}
}  // namespace

void OrderedWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
  // Rigid bodies come through here too.
  btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
  Settle(*object);
}

void OrderedWorld::removeCollisionObject(btCollisionObject* object) {
  if (btRigidBody* body = btRigidBody::upcast(object)) {
    removeRigidBody(body);
    return;
  }
  const int hole = object->getWorldArrayIndex();
  btCollisionWorld::removeCollisionObject(object);
  Close(hole);
}

void OrderedWorld::removeRigidBody(btRigidBody* body) {
  const int hole = body->getWorldArrayIndex();
  btDiscreteDynamicsWorld::removeRigidBody(body);
  Close(hole);
}

void OrderedWorld::Settle(btCollisionObject& object) {
  btAlignedObjectArray<btCollisionObject*>& list = m_collisionObjects;
  const uint64_t serial = SerialOf(object);
  int i = list.size() - 1;
  for (; i > 0 && SerialOf(*list[i - 1]) > serial; --i) {
    list[i] = list[i - 1];
    list[i]->setWorldArrayIndex(i);
  }
  list[i] = &object;
  object.setWorldArrayIndex(i);
}

void OrderedWorld::Close(int hole) {
  btAlignedObjectArray<btCollisionObject*>& list = m_collisionObjects;
  const int n = list.size();
  if (hole < 0 || hole >= n) return;  // it was the last one
  btCollisionObject* moved = list[hole];
  for (int i = hole; i + 1 < n; ++i) {
    list[i] = list[i + 1];
    list[i]->setWorldArrayIndex(i);
  }
  list[n - 1] = moved;
  moved->setWorldArrayIndex(n - 1);
}

}  // namespace fl
