#include "engine/fx/ParticleSystem.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/RandomStream.h"
#include "engine/core/World.h"
#include "engine/fx/FxSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace fl {

FL_DEFINE_TYPE(ParticleSystem)

namespace {
constexpr float kForever = std::numeric_limits<float>::infinity();
// A particle put back on a surface sits this far out of it, so its next ray starts outside.
constexpr float kSkin = 1e-3f;
// Moves shorter than this cast no ray (a particle at rest on a surface).
constexpr float kShortestMove = 1e-6f;
// After a hit, or a collider found within reach, the rays go on without asking for this many steps.
constexpr int kStepsBetweenReachChecks = 8;
}  // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() {
  if (fx_) fx_->Remove(*this);
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  t.Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("startColor2", &ParticleSystem::startColor2)
      .Field("randomStartColor", &ParticleSystem::randomStartColor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("shape", &ParticleSystem::shape)
      .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
      .Field("collision", &ParticleSystem::collision)
      .Field("ownRandom", &ParticleSystem::ownRandom)
      .Operation("Play", &ParticleSystem::Play)
      .Operation("Stop", &ParticleSystem::Stop)
      .Operation("Clear", &ParticleSystem::Clear);
}

const ParticleFrame& ParticleSystem::Frame() {
  frame_.Update(transform(), simulationSpace == ParticleSimulationSpace::Local);
  return frame_;
}

// --- control ---------------------------------------------------------------------------------

EmissionClock::Settings ParticleSystem::ClockSettings() const {
  return {duration, looping, rateOverTime, &bursts};
}

void ParticleSystem::Play() {
  if (clock_.running()) return;
  const int due = std::max(burstCount, 0) + clock_.Begin(ClockSettings());
  if (due <= 0) return;
  EmitFromShape(due, &Frame());
}

void ParticleSystem::Stop() {
  clock_.Stop();
}

void ParticleSystem::Clear() {
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  if (count <= 0 || int(particles_.size()) >= maxParticles) return;
  EmitFromShape(count, &Frame());
}

void ParticleSystem::Emit(const Vector3& localPosition) {
  if (int(particles_.size()) >= maxParticles) return;
  if (simulationSpace == ParticleSimulationSpace::Local) {
    Spawn(localPosition, Vector3(0));
    return;
  }
  Spawn(transform().TransformPoint(localPosition), Vector3(0));
}

RandomStream* ParticleSystem::OwnDraws() {
  if (!ownRandom) return nullptr;
  if (!ownDraws_) ownDraws_ = std::make_unique<RandomStream>(Random::kDefaultSeed);
  return ownDraws_.get();
}

void ParticleSystem::EmitFromShape(int count, const ParticleFrame* frame) {
  RandomStream* own = OwnDraws();
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
    Vector3 position, direction;
    if (own)
      shape.Sample(position, direction, *own);
    else
      shape.Sample(position, direction);
    Vector3 velocity = direction * startSpeed;
    if (frame && !frame->local()) {
      // Into the world: the shape turns and scales with the object; the speed stays as set.
      position = Vector3(frame->toWorld() * glm::vec4(position, 1));
      const Vector3 turned = frame->toWorldLinear() * direction;
      const float length = glm::length(turned);
      velocity = length > 0 ? turned * (startSpeed / length) : Vector3(0);
    }
    Spawn(position, velocity);
  }
}

void ParticleSystem::Spawn(const Vector3& position, const Vector3& velocity) {
  Particle p;
  p.position = position;
  p.velocity = velocity;
  if (randomStartColor) {
    RandomStream* own = OwnDraws();
    p.startColor = math::Lerp(startColor, startColor2, own ? own->Value() : Random::Value());
  } else {
    p.startColor = startColor;
  }
  p.startSize = startSize;
  p.lifetime = startLifetime > 0 ? startLifetime : kForever;
  particles_.push_back(p);
  overLifeStale_ = true;
  ++emitted_;
}

int ParticleSystem::GetCollisionEvents(const GameObject& other,
                                       std::vector<ParticleCollisionEvent>& out) const {
  out.clear();
  for (const ParticleCollisionEvent& e : events_)
    if (e.gameObject.id() == other.id()) out.push_back(e);
  return int(out.size());
}

// --- the step ----------------------------------------------------------------------------------

void ParticleSystem::Simulate(float dt, const Vector3& gravity, PhysicsWorld* physics) {
  events_.clear();
  if (particles_.empty() && !clock_.running()) return;
  // A copy on the stack for the step: writes to the particles cannot alias it, so its matrices
  // need not be read again for every particle.
  const ParticleFrame frame = Frame();
  Vector3 fall = gravity * gravityModifier;
  if (frame.local() && frame.invertible()) fall = frame.fromWorldLinear() * fall;
  PhysicsWorld* collideWith = collision.enabled && frame.invertible() ? physics : nullptr;
  if (collideWith && stepsToReachCheck_ > 0) {
    --stepsToReachCheck_;
  } else if (collideWith) {
    if (AnyColliderInReach(dt, fall, frame, *collideWith))
      stepsToReachCheck_ = kStepsBetweenReachChecks;
    else
      collideWith = nullptr;
  }
  Advance(dt, fall, frame, collideWith);
  const int due = clock_.Advance(ClockSettings(), dt);
  if (due > 0) EmitFromShape(due, &frame);
}

void ParticleSystem::Advance(float dt, const Vector3& fall, const ParticleFrame& frame,
                             PhysicsWorld* physics) {
  const Vector3 fallInStep = fall * dt;  // the same for every particle
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    bool died = p.age >= p.lifetime;
    if (!died) {
      p.velocity += fallInStep;
      const Vector3 from = p.position;
      p.position += p.velocity * dt;
      if (physics) Collide(p, from, frame, *physics, died);
    }
    if (!died) {
      ++i;
      continue;
    }
    // Order does not matter to anyone, so the last one fills the gap.
    particles_[i] = particles_.back();
    particles_.pop_back();
  }
  if (!particles_.empty()) overLifeStale_ = true;
}

bool ParticleSystem::AnyColliderInReach(float dt, const Vector3& fall, const ParticleFrame& frame,
                                        PhysicsWorld& physics) {
  // The box around every move Advance is about to make, worked out the way Advance does.
  Vector3 lo(kForever), hi(-kForever);
  bool moving = false;
  for (const Particle& p : particles_) {
    if (p.age + dt >= p.lifetime) continue;
    const Vector3 to = p.position + (p.velocity + fall * dt) * dt;
    lo = glm::min(lo, glm::min(p.position, to));
    hi = glm::max(hi, glm::max(p.position, to));
    moving = true;
  }
  if (!moving) return false;
  if (!std::isfinite(lo.x + lo.y + lo.z + hi.x + hi.y + hi.z)) return true;  // let the rays judge
  Vector3 worldLo = frame.PointToWorld(lo), worldHi = worldLo;
  for (int corner = 1; corner < 8; ++corner) {
    const Vector3 c = frame.PointToWorld(
        {corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z});
    worldLo = glm::min(worldLo, c);
    worldHi = glm::max(worldHi, c);
  }
  // A ray's hit lies on a collider and on the ray, so well inside this margin the collider and
  // the box overlap for certain; the margin dwarfs both the rounding of the ray's end and the
  // contact test's tolerance.
  constexpr float kMargin = 0.1f;
  physics.OverlapBox((worldLo + worldHi) * 0.5f, (worldHi - worldLo) * 0.5f + kMargin,
                     Quaternion(1, 0, 0, 0), collision.collidesWith, collision.collidesWithTriggers,
                     inReach_);
  return !inReach_.empty();
}

void ParticleSystem::Collide(Particle& p, const Vector3& from, const ParticleFrame& frame,
                             PhysicsWorld& physics, bool& died) {
  const Vector3 a = frame.PointToWorld(from);
  const Vector3 move = frame.PointToWorld(p.position) - a;
  const float length = glm::length(move);
  if (!(length > kShortestMove)) return;
  const auto hit =
      physics.Raycast(a, move, length, collision.collidesWith, collision.collidesWithTriggers);
  if (!hit) return;
  stepsToReachCheck_ = kStepsBetweenReachChecks;
  Vector3 velocity = frame.VectorToWorld(p.velocity);
  const Vector3 n = hit->normal;
  if (collision.sendCollisionMessages)
    events_.push_back({hit->point, n, velocity, hit->collider, &hit->collider->gameObject()});
  const float into = glm::dot(velocity, n);
  if (into < 0) velocity -= n * (into * (1 + collision.bounce));
  velocity *= 1 - collision.dampen;
  p.position = frame.PointFromWorld(hit->point + n * kSkin);
  p.velocity = frame.VectorFromWorld(velocity);
  if (collision.lifetimeLoss >= 1) {
    died = true;
  } else if (collision.lifetimeLoss > 0 && startLifetime > 0) {
    p.lifetime -= collision.lifetimeLoss * startLifetime;
    died = p.age >= p.lifetime;
  }
}

void ParticleSystem::ApplyOverLife() const {
  for (Particle& p : particles_)
    ApplyOverLife(p);
  overLifeStale_ = false;
}

void ParticleSystem::ApplyOverLife(Particle& p) const {
  const float t = std::isinf(p.lifetime) ? 0.0f : math::Clamp01(p.age / p.lifetime);
  p.color = colorOverLifetime.empty() ? p.startColor : p.startColor * colorOverLifetime.Evaluate(t);
  p.size =
      sizeOverLifetime.length() == 0 ? p.startSize : p.startSize * sizeOverLifetime.Evaluate(t);
}

// --- joining the world -----------------------------------------------------------------------

void ParticleSystem::LiveChanged(bool live) {
  if (!live) {
    if (fx_) fx_->Remove(*this);
    return;
  }
  if (fx_) return;
  gameObject().world().AddSystem<FxSystem>().Add(*this);
  if (playOnAwake) Play();
}

}  // namespace fl
