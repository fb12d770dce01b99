#include "engine/core/Camera.h"

#include "engine/core/Material.h"
#include "engine/core/World.h"

namespace fl {

FL_DEFINE_TYPE(Camera)
FL_DEFINE_TYPE(Material)

Camera* Camera::main() {
  if (!World::HasCurrent()) return nullptr;
  for (Camera* c : World::Current().FindObjectsOfType<Camera>())
    if (c->enabled()) return c;
  return nullptr;
}

}  // namespace fl
