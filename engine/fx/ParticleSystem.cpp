#include "engine/fx/ParticleSystem.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace fl {

FL_DEFINE_TYPE(ParticleSystem)

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleSystem::Add(const Particle& p) {
  ++emitted_;
  if (int(particles_.size()) >= maxParticles) return;
  particles_.push_back(p);
}

void ParticleSystem::Emit(const Vector3& localPosition) {
  Add({localPosition, Vector3(0), startColor, 0});
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i)
    Add({Vector3(0), Random::OnUnitSphere() * startSpeed, startColor, 0});
}

void ParticleSystem::Update() {
  const float dt = Time::deltaTime;
  const Vector3 fall(0, -kGravity * gravityModifier, 0);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += fall * dt;
    p.position += p.velocity * dt;
  }
  if (startLifetime > 0)
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= startLifetime; });
}

}  // namespace fl
