#pragma once
// A particle system's pose for one step, and the ways between its simulation space (its object's
// frame, or the world) and the world.
//
// Kept from step to step by its system: most emitters stand still, so the inverse of the
// object's matrix is worked out again only when that matrix changed, judged by its bits. The
// inverse is a function of those bits alone, so a kept one is the one a fresh frame would hold.
#include "engine/core/Math.h"

namespace fl {

class Transform;

class ParticleFrame {
 public:
  // Takes up the transform's matrix as it is now; `local`: particles live in its frame.
  void Update(const Transform& transform, bool local);

  const glm::mat4& toWorld() const { return toWorld_; }
  const glm::mat4& fromWorld() const { return fromWorld_; }  // the identity while not invertible
  const glm::mat3& toWorldLinear() const { return toWorldLinear_; }
  const glm::mat3& fromWorldLinear() const { return fromWorldLinear_; }
  bool local() const { return local_; }            // particles are in the object's frame
  bool invertible() const { return invertible_; }  // false for an object scaled to nothing

  Vector3 PointToWorld(const Vector3& p) const {
    return local_ ? Vector3(toWorld_ * glm::vec4(p, 1)) : p;
  }
  Vector3 VectorToWorld(const Vector3& v) const { return local_ ? toWorldLinear_ * v : v; }
  Vector3 PointFromWorld(const Vector3& p) const {
    return local_ ? Vector3(fromWorld_ * glm::vec4(p, 1)) : p;
  }
  Vector3 VectorFromWorld(const Vector3& v) const { return local_ ? fromWorldLinear_ * v : v; }

 private:
  glm::mat4 toWorld_{1};
  glm::mat4 fromWorld_{1};
  glm::mat3 toWorldLinear_{1};
  glm::mat3 fromWorldLinear_{1};
  bool local_ = true;
  bool invertible_ = true;
  bool filled_ = false;
};

}  // namespace fl
