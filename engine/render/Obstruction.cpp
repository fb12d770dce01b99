#include "engine/render/Obstruction.h"

#include <algorithm>

#include "engine/core/ComponentRoster.h"
#include "engine/graphics/SeeThrough.h"

namespace fl {

namespace {

const SeeThrough* SceneryOf(const GameObject& o) {
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (const auto* s = t->gameObject().GetComponent<SeeThrough>(); s && s->enabled()) return s;
  return nullptr;
}

}  // namespace

void Obstruction::Begin(const World& world, const glm::mat4& viewProjection) {
  viewProjection_ = viewProjection;
  areas_.clear();
  const auto* roster = ComponentRoster<SeeThroughFocus>::Of(world);
  if (!roster) return;
  for (const SeeThroughFocus* focus : roster->members()) {
    const GameObject& o = focus->gameObject();
    // An object's first focus is the one that counts.
    if (!o.activeInHierarchy() || o.GetComponent<SeeThroughFocus>() != focus) continue;
    if (!focus->enabled()) continue;
    const glm::vec3 at = o.transform().position();
    Area a;
    if (Project(viewProjection, at - focus->radius, at + focus->radius, a)) areas_.push_back(a);
  }
}

float Obstruction::Alpha(const GameObject& object, const glm::mat4& model,
                         const glm::vec3& boundsMin, const glm::vec3& boundsMax,
                         float alpha) const {
  if (areas_.empty()) return alpha;
  const SeeThrough* scenery = SceneryOf(object);
  if (!scenery || scenery->alpha >= alpha) return alpha;
  Area m;
  if (!Project(viewProjection_ * model, boundsMin, boundsMax, m)) return alpha;
  for (const Area& f : areas_) {
    const bool covers =
        m.min.x < f.max.x && f.min.x < m.max.x && m.min.y < f.max.y && f.min.y < m.max.y;
    if (covers && m.nearest < f.farthest) return scenery->alpha;
  }
  return alpha;
}

bool Obstruction::Project(const glm::mat4& toClip, const glm::vec3& lo, const glm::vec3& hi,
                          Area& out) const {
  out = {glm::vec2(2), glm::vec2(-2), 1e30f, -1e30f};
  bool behind = false, seen = false;
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                      (corner & 4) ? hi.z : lo.z);
    const glm::vec4 clip = toClip * glm::vec4(p, 1);
    out.nearest = std::min(out.nearest, clip.w);
    out.farthest = std::max(out.farthest, clip.w);
    if (clip.w <= 1e-4f) {
      behind = true;
      continue;
    }
    seen = true;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    out.min = glm::min(out.min, ndc);
    out.max = glm::max(out.max, ndc);
  }
  if (!seen) return false;
  // A box reaching behind the eye spreads over the whole view from the corners in front of it.
  if (behind) out.min = glm::vec2(-1e30f), out.max = glm::vec2(1e30f);
  return true;
}

}  // namespace fl
