#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BodyProxy.h"
#include "engine/physics/PhysicsWorld.h"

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

Rigidbody::~Rigidbody() {
  if (proxy_) proxy_->world->Forget(*this);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  Accumulate(linear_, force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  Accumulate(angular_, torque, mode);
}

bool Rigidbody::IsSleeping() const {
  return proxy_ && proxy_->IsSleeping();
}

void Rigidbody::WakeUp() {
  wakeRequested_ = true;
}

bool Rigidbody::Live() const {
  const GameObject& o = gameObject();
  return !removed_ && enabled() && o.activeInHierarchy() && !destroyPending() &&
         !o.destroyPending();
}

void Rigidbody::Refresh() {
  if (PhysicsWorld* physics = PhysicsWorld::Find(gameObject().world())) physics->Refresh(*this);
}

void Rigidbody::EnabledChanged() {
  Refresh();
}

void Rigidbody::DestroyRequested() {
  removed_ = true;
  if (proxy_) proxy_->world->Forget(*this);
}

void Rigidbody::Removed() {
  DestroyRequested();
}

}  // namespace fl
