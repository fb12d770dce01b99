#pragma once
// A number of particles emitted at once, `time` seconds into each cycle of the system, and again
// every `interval` seconds after that until `cycles` bursts have gone (0: for the rest of the
// cycle). Content: {"time": 0.5, "count": 20, "cycles": 3, "interval": 0.1}, or [time, count].
#include "engine/core/FieldTraits.h"

namespace fl {

struct ParticleBurst {
  // Shorter repeats than this would fire a burst per sub-millisecond; they are read as this.
  static constexpr float kMinInterval = 0.001f;

  float time = 0;
  int count = 1;
  int cycles = 1;
  float interval = 0.01f;
  bool operator==(const ParticleBurst&) const = default;
};

template <>
struct FieldTraits<ParticleBurst> {
  static void Load(ParticleBurst& out, const Json& v, LoadContext& ctx);
  static void Dump(const ParticleBurst& b, Json& out);
};

}  // namespace fl
