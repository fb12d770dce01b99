#include "game/icecream/ParticleSpawner.h"

#include "engine/core/Log.h"
#include "game/icecream/IceCreamController.h"

FL_DEFINE_TYPE(ParticleSpawner)

namespace {
constexpr size_t kEventsPerObject = 64;  // the buffer is sized once; more events grow it
}

void ParticleSpawner::Start() {
  part = GetComponent<fl::ParticleSystem>();
  collisionEvents.clear();
  collisionEvents.reserve(kEventsPerObject);
}

void ParticleSpawner::OnParticleCollision(fl::GameObject& other) {
  if (!part) return;
  const int n = part->GetCollisionEvents(other, collisionEvents);
  fl::GameObject& root = other.transform().root()->gameObject();
  fl::Log::Info(root.name);
  auto* unit = root.GetComponent<IceCreamController>();
  for (int i = 0; i < n && unit; ++i)
    unit->SpawnParticle(collisionEvents[size_t(i)].intersection);
}
