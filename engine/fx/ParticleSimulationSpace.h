#pragma once
// Which frame a particle system's particles live in. Local: the system's own, so they travel,
// turn and scale with its object (sprinkles stuck on a moving cone). World: they are left where
// they were emitted and move on their own (a trail). Content: "local" or "world".
#include "engine/core/FieldTraits.h"

namespace fl {

enum class ParticleSimulationSpace { Local, World };

template <>
struct FieldTraits<ParticleSimulationSpace> {
  static void Load(ParticleSimulationSpace& out, const Json& v, LoadContext& ctx) {
    const std::string name = detail::StringOf(v);
    if (name == "local")
      out = ParticleSimulationSpace::Local;
    else if (name == "world")
      out = ParticleSimulationSpace::World;
    else
      ctx.Fail("\"local\" or \"world\"");
  }
  static void Dump(const ParticleSimulationSpace& v, Json& out) {
    detail::SetString(out, v == ParticleSimulationSpace::World ? "world" : "local");
  }
};

}  // namespace fl
