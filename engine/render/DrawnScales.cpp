#include "engine/render/DrawnScales.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentRoster.h"
#include "engine/graphics/DrawnScale.h"

namespace fl {

void DrawnScales::Begin(const World& world) {
  scaled_.clear();
  const auto* roster = ComponentRoster<DrawnScale>::Of(world);
  if (!roster) return;
  for (const DrawnScale* s : roster->members()) {
    const GameObject& o = s->gameObject();
    // An object's first drawn scale is the one that counts.
    if (!o.activeInHierarchy() || o.GetComponent<DrawnScale>() != s) continue;
    if (!s->enabled() || s->scale == Vector3(1)) continue;
    const glm::mat4 frame = o.transform().localToWorldMatrix();
    scaled_.push_back({&o.transform(), frame * glm::scale(glm::mat4(1), glm::vec3(s->scale)) *
                                           glm::inverse(frame)});
  }
}

glm::mat4 DrawnScales::Apply(const GameObject& object, const glm::mat4& model) const {
  if (scaled_.empty()) return model;
  glm::mat4 drawn = model;
  // Nearest first: a squash inside a squashed object is squashed again by the outer one.
  for (const Transform* t = &object.transform(); t; t = t->parent())
    for (const Scaled& s : scaled_)
      if (s.origin == t) drawn = s.stretch * drawn;
  return drawn;
}

}  // namespace fl
