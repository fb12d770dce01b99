#pragma once
// A simple particle system: particles are emitted with the start colour and speed, move under
// gravity for their lifetime and are then dropped. Emitting at a position places one particle
// there (sprinkles on a cone); Play emits a burst (the finish splash). Particles live in the
// system's local frame, so they travel with their object.
#include <vector>

#include "engine/core/Behaviour.h"

namespace fl {

class ParticleSystem final : public Behaviour {
  FL_TYPE(ParticleSystem, Behaviour)
 public:
  struct Particle {
    Vector3 position;  // local to the system
    Vector3 velocity;
    Color color;
    float age = 0;
  };

  Color startColor{1, 1, 1, 1};
  float startSpeed = 1;
  float startLifetime = 1;  // seconds; 0 or less: particles stay
  float gravityModifier = 0;
  int burstCount = 20;  // particles a Play emits
  int maxParticles = 1000;

  // One particle at a local position, at rest (it stays where it was put).
  void Emit(const Vector3& localPosition);
  // `count` particles from the origin in random directions at the start speed.
  void Emit(int count);
  void Play() { Emit(burstCount); }
  void Clear() { particles_.clear(); }

  const std::vector<Particle>& particles() const { return particles_; }
  int emitted() const { return emitted_; }

  void Update() override;

  static void Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("startColor", &ParticleSystem::startColor)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Operation("Play", &ParticleSystem::Play);
  }

 private:
  void Add(const Particle& p);
  std::vector<Particle> particles_;
  int emitted_ = 0;
};

}  // namespace fl
