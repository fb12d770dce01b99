#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BodyProxy.h"

namespace fl {

FL_DEFINE_TYPE(Rigidbody)

void Rigidbody::Accumulate(Pending& p, const Vector3& v, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      p.force += v;
      break;
    case ForceMode::Acceleration:
      p.acceleration += v;
      break;
    case ForceMode::Impulse:
      p.impulse += v;
      break;
    case ForceMode::VelocityChange:
      p.velocityChange += v;
      break;
  }
}

bool Rigidbody::Pending::Any() const {
  const Vector3 zero(0);
  return force != zero || acceleration != zero || impulse != zero || velocityChange != zero;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  Accumulate(linear_, force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  Accumulate(angular_, torque, mode);
}

bool Rigidbody::IsSleeping() const {
  return proxy() && proxy()->IsSleeping();
}

void Rigidbody::WakeUp() {
  wakeRequested_ = true;
}

BodyProxy* Rigidbody::proxy() const {
  return static_cast<BodyProxy*>(physicsProxy());
}

}  // namespace fl
