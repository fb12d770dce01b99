#include "game/icecream/SprinkleRaycaster.h"

#include <algorithm>
#include <optional>

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Time.h"
#include "game/base/GameLayers.h"
#include "game/icecream/IceCreamController.h"

FL_DEFINE_TYPE(SprinkleRaycaster)

using fl::Vector3;

namespace {
constexpr float kReach = 10;
constexpr float kNearest = 0.33f;

IceCreamController* UnitOn(fl::Transform* node) {
  return node ? node->root()->gameObject().GetComponent<IceCreamController>() : nullptr;
}
}  // namespace

void SprinkleRaycaster::OnTriggerEnter(fl::Collider& other) {
  if (other.gameObject().layer != GameLayers::Get().unit) return;
  fl::Transform* root = other.transform().root();
  if (std::none_of(objs.begin(), objs.end(), [root](const auto& r) { return r.get() == root; }))
    objs.push_back(root);
}

void SprinkleRaycaster::OnTriggerExit(fl::Collider& other) {
  if (other.gameObject().layer != GameLayers::Get().unit) return;
  fl::Transform* root = other.transform().root();
  std::erase_if(objs, [root](const auto& r) { return r.get() == root; });
}

void SprinkleRaycaster::Update() {
  if (objs.empty()) return;
  // The same shower per second whatever the frame rate.
  const float fps = float(fl::Time::FrameRate());
  const int n = fl::math::RoundToInt(float(kRaysAt60) / (fps / 60));
  const Vector3 centre = transform().position();
  fl::PhysicsWorld* physics = fl::Physics::Current();
  // The rays see the scene as the first one found it, until a sprinkle wakes something: the
  // ray after that looks afresh.
  std::optional<fl::PhysicsWorld::QueryBatch> look;
  for (int i = 0; i < n; ++i) {
    const Vector3 origin = centre + fl::Random::OnUnitSphere();
    if (!physics) continue;
    if (!look) look.emplace(*physics);
    const auto hit = physics->Raycast(origin, {0, -1, 0}, kReach, kSurfaceMask, true);
    if (!hit) continue;
    IceCreamController* unit = UnitOn(hit->transform);
    if (!unit) unit = UnitOn(NearestTo(hit->point));
    if (!unit) continue;
    if (!unit->SprinkleChangesNothing()) look.reset();
    unit->SpawnParticle(hit->point);
  }
}

fl::Transform* SprinkleRaycaster::NearestTo(const Vector3& point) {
  std::erase_if(objs, [](const auto& r) { return !r; });
  fl::Transform* nearest = nullptr;
  float best = kNearest;
  for (const auto& obj : objs) {
    const Vector3 at = obj->position();
    const float d = glm::distance(Vector3(at.x, point.y, at.z), point);
    if (d < best) {
      best = d;
      nearest = obj.get();
    }
  }
  return nearest;
}
