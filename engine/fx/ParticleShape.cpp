#include "engine/fx/ParticleShape.h"

#include "engine/core/Json.h"

#include <cmath>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/core/RandomStream.h"

namespace fl {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A direction leaning `lean` radians away from +z, turned `around` radians about it.
Vector3 Lean(float lean, float around) {
  const float s = std::sin(lean);
  return {s * std::cos(around), s * std::sin(around), std::cos(lean)};
}

const char* TypeName(ParticleShape::Type t) {
  switch (t) {
    case ParticleShape::Type::Cone:
      return "cone";
    case ParticleShape::Type::Box:
      return "box";
    case ParticleShape::Type::Sphere:
      break;
  }
  return "sphere";
}

// The game's one generator, behind the calls a sequence of one's own answers.
struct GameDraws {
  float Value() { return Random::Value(); }
  float Range(float min, float max) { return Random::Range(min, max); }
  Vector3 OnUnitSphere() { return Random::OnUnitSphere(); }
};

template <class Draws>
void SampleFrom(const ParticleShape& shape, Draws& draws, Vector3& position, Vector3& direction) {
  using Type = ParticleShape::Type;
  const float radius = shape.radius;
  switch (shape.type) {
    case Type::Sphere: {
      direction = draws.OnUnitSphere();
      // The cube root spreads the starts evenly through the ball's volume.
      position = radius > 0 ? direction * (radius * std::cbrt(draws.Value())) : Vector3(0);
      return;
    }
    case Type::Cone: {
      const float spread = math::Clamp(shape.angle, 0.0f, 90.0f) * math::Deg2Rad;
      const float around = kTwoPi * draws.Value();
      if (radius > 0) {
        // The square root spreads the starts evenly over the disc.
        const float out = std::sqrt(draws.Value());
        position = Vector3(std::cos(around), std::sin(around), 0) * (radius * out);
        direction = Lean(spread * out, around);
      } else {
        // Even over the cap of the unit sphere that the cone cuts out.
        const float z = math::Lerp(1.0f, std::cos(spread), draws.Value());
        position = Vector3(0);
        direction = Lean(std::acos(math::Clamp(z, -1.0f, 1.0f)), around);
      }
      return;
    }
    case Type::Box: {
      const float x = draws.Range(-0.5f, 0.5f);
      const float y = draws.Range(-0.5f, 0.5f);
      const float z = draws.Range(-0.5f, 0.5f);
      position = Vector3(x, y, z) * shape.size;
      direction = {0, 0, 1};
      return;
    }
  }
}

}  // namespace

void ParticleShape::Sample(Vector3& position, Vector3& direction) const {
  GameDraws game;
  SampleFrom(*this, game, position, direction);
}

void ParticleShape::Sample(Vector3& position, Vector3& direction, RandomStream& own) const {
  SampleFrom(*this, own, position, direction);
}

void FieldTraits<ParticleShape>::Load(ParticleShape& out, const Json& v, LoadContext& ctx) {
  if (!v.is_object()) ctx.Fail("a shape {\"type\": \"sphere\" | \"cone\" | \"box\", ...}");
  ParticleShape s;
  for (auto it = v.begin(); it != v.end(); ++it) {
    LoadContext::Scope field(ctx, it.key());
    const Json& value = it.value();
    if (it.key() == "type") {
      const std::string name = value.is_string() ? value.get<std::string>() : "";
      if (name == "sphere")
        s.type = ParticleShape::Type::Sphere;
      else if (name == "cone")
        s.type = ParticleShape::Type::Cone;
      else if (name == "box")
        s.type = ParticleShape::Type::Box;
      else
        ctx.Fail("\"sphere\", \"cone\" or \"box\"");
    } else if (it.key() == "radius") {
      FieldTraits<float>::Load(s.radius, value, ctx);
      if (s.radius < 0) ctx.Fail("a radius of 0 or more");
    } else if (it.key() == "angle") {
      FieldTraits<float>::Load(s.angle, value, ctx);
      if (s.angle < 0 || s.angle > 90) ctx.Fail("an angle from 0 to 90 degrees");
    } else if (it.key() == "size") {
      FieldTraits<Vector3>::Load(s.size, value, ctx);
    } else {
      ctx.Fail("type, radius, angle or size");
    }
  }
  out = s;
}

void FieldTraits<ParticleShape>::Dump(const ParticleShape& s, Json& out) {
  out = Json{{"type", TypeName(s.type)},
             {"radius", s.radius},
             {"angle", s.angle},
             {"size", Dumped(s.size)}};
}

}  // namespace fl
