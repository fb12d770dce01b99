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

  Vector3 PointToWorld(const Vector3& p) const {
    return local ? Vector3(toWorld * glm::vec4(p, 1)) : p;
  }
  Vector3 VectorToWorld(const Vector3& v) const { return local ? toWorldLinear * v : v; }
  Vector3 PointFromWorld(const Vector3& p) const {
    return local ? Vector3(fromWorld * glm::vec4(p, 1)) : p;
  }
  Vector3 VectorFromWorld(const Vector3& v) const { return local ? fromWorldLinear * v : v; }

  glm::mat4 toWorld{1};
  glm::mat4 fromWorld{1};  // the identity while not invertible
  glm::mat3 toWorldLinear{1};
  glm::mat3 fromWorldLinear{1};
  bool local = true;       // particles are in the object's frame
  bool invertible = true;  // false for an object scaled to nothing

 private:
  bool filled_ = false;
};

}  // namespace fl
