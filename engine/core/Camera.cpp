#include "engine/core/Camera.h"

#include <algorithm>

#include "engine/core/Material.h"
#include "engine/core/World.h"

namespace fl {

FL_DEFINE_TYPE(Camera)
FL_DEFINE_TYPE(Material)

namespace {
// Cameras that are active and enabled, in the order they became so.
std::vector<Camera*>& Live() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera* Camera::main() {
  for (Camera* c : Live())
    if (World::HasCurrent() && &c->gameObject().world() == &World::Current()) return c;
  return nullptr;
}

void Camera::EnabledChanged() {
  auto& live = Live();
  const bool on = enabled() && gameObject().activeInHierarchy();
  const bool listed = std::find(live.begin(), live.end(), this) != live.end();
  if (on && !listed) live.push_back(this);
  if (!on && listed) std::erase(live, this);
}

void Camera::Removed() {
  std::erase(Live(), this);
}

Camera::~Camera() {
  std::erase(Live(), this);
}

}  // namespace fl
