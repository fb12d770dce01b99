#pragma once
// A particle system: particles are born from a shape with the start colour, speed, size and
// lifetime, fly under gravity, change colour, alpha and size over their life, may bounce off or
// die on colliders, and are dropped when their lifetime is over.
//
// Emission: a playing system emits `rateOverTime` particles per second and its `bursts` at their
// times in every cycle of `duration` seconds (again and again while `looping`), plus
// `burstCount` at once whenever Play starts it. `playOnAwake` plays it whenever its object
// becomes active. Emit(count) and Emit(position) add particles whether or not it plays.
//
// The world's FxSystem steps every active system in the effects phase, on scaled time, and the
// renderer draws their particles. An inactive system keeps its particles but neither moves nor
// shows them. Particles live in the system's own frame or in the world (`simulationSpace`).
//
// Random draws come from the game's one generator, like everything random, so a seeded run
// replays its effects too. A particle takes only the draws its settings call for: with the
// defaults one random direction from Emit(count) or a burst, none from Emit(position), and an
// idle system none at all. A system with `ownRandom` draws from a sequence of its own instead
// (the same one every time it is made): an effect that is only looked at, and must not change
// what the game draws after it.
#include <memory>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/fx/ColorGradient.h"
#include "engine/fx/EmissionClock.h"
#include "engine/fx/ParticleBurst.h"
#include "engine/fx/ParticleCollision.h"
#include "engine/fx/ParticleCollisionEvent.h"
#include "engine/fx/ParticleFrame.h"
#include "engine/fx/ParticleShape.h"
#include "engine/fx/ParticleSimulationSpace.h"

namespace fl {

class Collider;
class FxSystem;
class PhysicsWorld;
class RandomStream;

class ParticleSystem final : public Component {
  FL_TYPE(ParticleSystem, Component)
 public:
  struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;  // in the simulation space, units per second
    Color startColor;
    Color color;  // the start colour times the colour over life: what is drawn
    float startSize = 0;
    float size = 0;  // the start size times the size over life: what is drawn
    // color and size are worked out when particles() is read, from the settings as they are
    // then: only a picture needs them, and most frames of a headless run draw nothing.
    float age = 0;
    float lifetime = 0;  // seconds; infinite for particles that stay
  };

  // Cycle.
  float duration = 5;  // seconds
  bool looping = true;
  bool playOnAwake = false;
  // Every new particle.
  float startLifetime = 1;  // seconds; 0 or less: particles stay until cleared
  float startSpeed = 1;
  float startSize = 0.1f;  // across, in world units (times the object's scale in local space)
  Color startColor{1, 1, 1, 1};
  Color startColor2{1, 1, 1, 1};
  bool randomStartColor = false;  // a random blend of startColor and startColor2 per particle
  float gravityModifier = 0;      // times the physics world's gravity
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  int maxParticles = 1000;  // emitting beyond this many alive adds none
  // Emission.
  float rateOverTime = 0;  // particles per second while playing
  int burstCount = 0;      // particles a Play emits at once
  std::vector<ParticleBurst> bursts;
  ParticleShape shape;
  // Over a particle's life (0 at birth, 1 at its end).
  ColorGradient colorOverLifetime;  // times the start colour; none: the start colour
  AnimationCurve sizeOverLifetime;  // times the start size; no keys: the start size
  ParticleCollision collision;
  bool ownRandom = false;  // draws from a sequence of its own, not the game's

  ParticleSystem();
  ~ParticleSystem() override;

  // One particle at a position in the system's frame, at rest (it stays where it was put).
  void Emit(const Vector3& localPosition);
  // `count` particles from the shape at the start speed.
  void Emit(int count);
  // Starts a cycle (with `burstCount` at once) unless one is running.
  void Play();
  // Ends the cycle; the particles alive live on.
  void Stop();
  // Drops every particle.
  void Clear();

  bool isPlaying() const { return clock_.running(); }
  bool IsAlive() const { return isPlaying() || !particles_.empty(); }
  float time() const { return float(clock_.time()); }  // seconds into the cycle
  const std::vector<Particle>& particles() const {
    if (overLifeStale_) ApplyOverLife();
    return particles_;
  }
  int particleCount() const { return int(particles_.size()); }
  int emitted() const { return emitted_; }  // particles ever made

  // The collision events of the latest step with `other`, the object hit, into `out` (cleared
  // first); returns how many. Kept only with collision.sendCollisionMessages.
  int GetCollisionEvents(const GameObject& other, std::vector<ParticleCollisionEvent>& out) const;
  const std::vector<ParticleCollisionEvent>& collisionEvents() const { return events_; }

  // One step of dt seconds (the FxSystem calls it; nothing runs game code meanwhile). `physics`
  // may be null: no collisions then.
  void Simulate(float dt, const Vector3& gravity, PhysicsWorld* physics);

  static void Reflect(TypeBuilder<ParticleSystem>& t);

 protected:
  // Joins the world's effects as it turns live (and plays then if it plays on awake).
  void LiveChanged(bool live) override;

 private:
  friend class FxSystem;
  // The frame brought up to the object's pose now.
  const ParticleFrame& Frame();
  EmissionClock::Settings ClockSettings() const;
  void Spawn(const Vector3& position, const Vector3& velocity);
  void EmitFromShape(int count, const ParticleFrame* frame);
  // Moves every particle on by dt and drops the ones that died.
  void Advance(float dt, const Vector3& fall, const ParticleFrame& frame, PhysicsWorld* physics);
  void Collide(Particle& p, const Vector3& from, const ParticleFrame& frame, PhysicsWorld& physics,
               bool& died);
  // False when no collider the particles may hit is anywhere near this step's moves, so none of
  // their rays can hit: one box query then stands in for a ray per particle. A system that has
  // just hit something, or found something near, casts its rays for a few steps without asking:
  // the query would find the same again, and costs more than the rays of a small system.
  bool AnyColliderInReach(float dt, const Vector3& fall, const ParticleFrame& frame,
                          PhysicsWorld& physics);
  void ApplyOverLife(Particle& p) const;
  void ApplyOverLife() const;  // to every particle
  // The sequence of its own, made on its first draw; null when it draws from the game's.
  RandomStream* OwnDraws();

  // Mutable for the colours and sizes a read brings up to date.
  mutable std::vector<Particle> particles_;
  mutable bool overLifeStale_ = false;
  std::vector<ParticleCollisionEvent> events_;
  std::vector<Collider*> inReach_;  // AnyColliderInReach's answer, kept for its storage
  int stepsToReachCheck_ = 0;       // steps that cast their rays before AnyColliderInReach asks
  ParticleFrame frame_;  // kept between steps, for the inverse of an object that stood still
  EmissionClock clock_;
  std::unique_ptr<RandomStream> ownDraws_;
  int emitted_ = 0;
  FxSystem* fx_ = nullptr;  // the world's, while this system is active
  size_t fxSlot_ = 0;
};

}  // namespace fl
