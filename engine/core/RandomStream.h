#pragma once
// A random sequence of its own, with the mappings the game's one generator uses (Random is one
// of these, shared by the whole process behind a lock). Something that only shows, such as a
// burst of particles, draws from one of its own so that it never moves the game's sequence: a
// run plays the same whether or not anyone looks at it.
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace fl {

class RandomStream {
 public:
  explicit RandomStream(uint32_t seed) : engine_(seed) {}

  // Restarts the sequence; the same seed always gives the same draws.
  void Seed(uint32_t seed) { engine_.seed(seed); }

  // Uniform in [min, max): max itself never comes up. Returns min when max <= min.
  int Range(int min, int max);
  // Uniform in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform in [0, 1], both ends included.
  float Value();
  // Uniform over the surface of the unit sphere; length 1.
  Vector3 OnUnitSphere();
  // Uniform over the solid unit ball; length never above 1.
  Vector3 InsideUnitSphere();
  // Uniform over all rotations; unit length.
  Quaternion Rotation();

 private:
  uint32_t Next() { return static_cast<uint32_t>(engine_()); }

  std::mt19937 engine_;
};

}  // namespace fl
