#include "engine/core/Camera.h"

#include <algorithm>

#include "engine/core/Material.h"
#include "engine/core/World.h"

namespace fl {

FL_DEFINE_TYPE(Camera)
FL_DEFINE_TYPE(Material)

namespace {
// Live cameras, in the order they became so.
std::vector<Camera*>& LiveCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera* Camera::main() {
  for (Camera* c : LiveCameras())
    if (World::HasCurrent() && &c->gameObject().world() == &World::Current()) return c;
  return nullptr;
}

void Camera::LiveChanged(bool live) {
  if (live)
    LiveCameras().push_back(this);
  else
    std::erase(LiveCameras(), this);
}

Camera::~Camera() {
  std::erase(LiveCameras(), this);
}

}  // namespace fl
