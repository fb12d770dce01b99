#pragma once
// A shower of sprinkles as particles: wherever one of its particles meets a cone, the cone
// gets a sprinkle of its own at that spot. Its particle system needs collisions with collision
// messages on.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/fx/ParticleSystem.h"

class ParticleSpawner : public fl::Behaviour {
  FL_TYPE(ParticleSpawner, fl::Behaviour)
 public:
  fl::Ref<fl::ParticleSystem> part;
  std::vector<fl::ParticleCollisionEvent> collisionEvents;  // refilled on every collision

  void Start() override;
  void OnParticleCollision(fl::GameObject& other) override;

  static void Reflect(fl::TypeBuilder<ParticleSpawner>&) {}
};
