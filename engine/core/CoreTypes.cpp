#include "engine/core/CoreTypes.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Material.h"

namespace fl {

void RegisterCoreTypes() {
  for (const TypeInfo* t :
       {&Component::StaticType(), &Behaviour::StaticType(), &Transform::StaticType(),
        &GameObject::StaticType(), &Camera::StaticType(), &Material::StaticType()})
    TypeInfo::Register(*t);
}

}  // namespace fl
