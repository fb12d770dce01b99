#pragma once
// Conversions between our math types and Bullet's. Bullet gets the very numbers we use: rigid-body
// mechanics does not care which way the axes turn, so nothing is mirrored on the way through.
#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace fl::bullet {

inline btVector3 ToBt(const Vector3& v) {
  return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBt(const Vector3& position, const Quaternion& rotation) {
  return btTransform(ToBt(glm::normalize(rotation)), ToBt(position));
}

// Equal up to float noise. Poses we derive twice from the same nodes differ in the last bits
// once a parent's inverse is involved; telling Bullet about such non-moves only costs work.
bool Near(const btTransform& a, const btTransform& b);

}  // namespace fl::bullet
