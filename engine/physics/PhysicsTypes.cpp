#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace fl {

void RegisterPhysicsTypes() {
  for (const TypeInfo* t :
       {&Collider::StaticType(), &BoxCollider::StaticType(), &SphereCollider::StaticType(),
        &CapsuleCollider::StaticType(), &Rigidbody::StaticType()})
    TypeInfo::Register(*t);
}

}  // namespace fl
