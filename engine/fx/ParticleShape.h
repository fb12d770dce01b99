#pragma once
// Where new particles start and which way they go, in the system's own frame:
// - sphere: from a random point inside the ball of `radius`, straight outwards (radius 0: from
//   the centre, in a random direction);
// - cone: from a random point on the disc of `radius` across the z axis, leaning out from +z by
//   up to `angle` degrees; the further out a particle starts, the more it leans, so every one
//   stays inside the cone that widens from the disc at `angle` (radius 0: from the tip, in a
//   random direction inside the cone);
// - box: from a random point inside the box of `size` centred on the origin, along +z.
//
// Content: {"type": "cone", "angle": 25, "radius": 0.5} (type "sphere", "cone" or "box"; the
// other keys are "radius", "angle" and "size"). Draws come from the game's one random
// generator, or from a sequence of the caller's own; a sphere of radius 0, the default, takes
// exactly one random direction per particle.
#include "engine/core/FieldTraits.h"

namespace fl {

class RandomStream;

struct ParticleShape {
  enum class Type { Sphere, Cone, Box };

  Type type = Type::Sphere;
  float radius = 0;
  float angle = 25;  // degrees from the cone's axis to its side, 0..90
  Vector3 size{1, 1, 1};
  bool operator==(const ParticleShape&) const = default;

  // A start position and a unit direction for one new particle, drawn from the game's
  // generator, or from `own`.
  void Sample(Vector3& position, Vector3& direction) const;
  void Sample(Vector3& position, Vector3& direction, RandomStream& own) const;
};

template <>
struct FieldTraits<ParticleShape> {
  static void Load(ParticleShape& out, const Json& v, LoadContext& ctx);
  static void Dump(const ParticleShape& s, Json& out);
};

}  // namespace fl
