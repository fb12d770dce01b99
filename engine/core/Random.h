#pragma once
// The game's one source of randomness. Everything random in a run draws from this single
// process-wide generator, so seeding it once replays the whole run: a headless run with the
// same seed and the same inputs makes the same choices.
//
// At process start the generator is seeded with kDefaultSeed, so runs that never call
// InitState are reproducible too. Ranges are mapped from the raw 32-bit draws (RandomStream)
// rather than through the standard distributions, whose output differs between standard
// libraries.
#include <cstdint>

#include "engine/core/Math.h"

namespace fl {

class Random {
 public:
  // The seed every process starts from (Mersenne Twister's customary default).
  static constexpr uint32_t kDefaultSeed = 5489u;

  // Restarts the sequence; the same seed always gives the same draws.
  static void InitState(uint32_t seed);

  // Uniform in [min, max): max itself never comes up, which suits indexing. Returns min when
  // max <= min.
  static int Range(int min, int max);
  // Uniform in [min, max], both ends included.
  static float Range(float min, float max);
  // Uniform in [0, 1], both ends included.
  static float Value();

  // Uniform over the surface of the unit sphere; length 1.
  static Vector3 OnUnitSphere();
  // Uniform over the solid unit ball; length never above 1.
  static Vector3 InsideUnitSphere();
  // Uniform over all rotations; unit length.
  static Quaternion Rotation();
};

}  // namespace fl
