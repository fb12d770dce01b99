#pragma once
// How a system's particles meet the physics world (its "collision" section). Each step a
// particle's move is cast as a ray against the colliders on the `collidesWith` layers (trigger
// volumes too when `collidesWithTriggers`). At a hit the particle is put back at the surface and
// bounces: the part of its velocity into the surface comes back out times `bounce`, then the
// whole is slowed by `dampen` (0 keeps the speed, 1 stops it). It also loses `lifetimeLoss` of
// its lifetime (1: it dies there). With `sendCollisionMessages` the system keeps the step's hits
// as collision events and sends OnParticleCollision to the object hit and to its own object.
// A particle counts as a point; in the system's own space its ray covers its own move, seen
// from where the system stands now.
//
// Content: {"enabled": true, "collidesWith": [9, 10] (layer numbers) or 1536 (a mask),
// "collidesWithTriggers": true, "bounce": 0.5, "dampen": 0.2, "lifetimeLoss": 1,
// "sendCollisionMessages": true}; every key may be left out.
#include "engine/core/FieldTraits.h"

namespace fl {

struct ParticleCollision {
  bool enabled = false;
  int collidesWith = -1;  // layer mask, a bit per layer: all by default
  bool collidesWithTriggers = false;
  float bounce = 1;
  float dampen = 0;
  float lifetimeLoss = 0;
  bool sendCollisionMessages = false;
  bool operator==(const ParticleCollision&) const = default;
};

template <>
struct FieldTraits<ParticleCollision> {
  static void Load(ParticleCollision& out, const Json& v, LoadContext& ctx);
  static void Dump(const ParticleCollision& c, Json& out);
};

}  // namespace fl
