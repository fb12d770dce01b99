#pragma once
// The vocabulary of Rigidbody's settings.
namespace fl {

// How AddForce and AddTorque treat their vector.
enum class ForceMode {
  Force,           // continuous, in newtons: scaled by the step and the mass
  Acceleration,    // continuous, mass ignored
  Impulse,         // at once, scaled by the mass
  VelocityChange,  // at once, mass ignored
};

// Bits of Rigidbody::constraints. Content writes the sum (114 = position x and all rotation).
struct RigidbodyConstraints {
  enum : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
  };
};

enum class CollisionDetectionMode {
  Discrete = 0,
  // Every continuous mode sweeps a fast dynamic body so it cannot tunnel through thin colliders.
  Continuous = 1,
  ContinuousDynamic = 2,
  ContinuousSpeculative = 3,
};

}  // namespace fl
