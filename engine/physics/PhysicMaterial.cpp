/*
 * Mixes two surfaces into one contact value and converts materials from and to JSON. Friction and
 * Bounciness both replace a null material with the defaults, then hand the two values and their
 * combine modes to Combine.
 */
#include "engine/physics/PhysicMaterial.h"

#include "engine/core/Json.h"

#include <algorithm>

namespace fl {

namespace {
float Combine(float a, float b, PhysicMaterialCombine ca, PhysicMaterialCombine cb) {
  // Relies on the numeric order of the enum. Friction 0.6 with Average against 0 with Minimum
  // picks Minimum and gives 0; with Average on both sides it would be 0.3.
  switch (std::max(ca, cb)) {
    case PhysicMaterialCombine::Minimum:
      return std::min(a, b);
    case PhysicMaterialCombine::Multiply:
      return a * b;
    case PhysicMaterialCombine::Maximum:
      return std::max(a, b);
    case PhysicMaterialCombine::Average:
      break;
  }
  return (a + b) / 2;
}

const PhysicMaterial& OrDefault(const PhysicMaterial* m) {
  static const PhysicMaterial defaults;
  return m ? *m : defaults;
}
}  // namespace

float PhysicMaterial::Friction(const PhysicMaterial* a, const PhysicMaterial* b) {
  const PhysicMaterial& x = OrDefault(a);
  const PhysicMaterial& y = OrDefault(b);
  return Combine(x.friction, y.friction, x.frictionCombine, y.frictionCombine);
}

float PhysicMaterial::Bounciness(const PhysicMaterial* a, const PhysicMaterial* b) {
  const PhysicMaterial& x = OrDefault(a);
  const PhysicMaterial& y = OrDefault(b);
  return Combine(x.bounciness, y.bounciness, x.bounceCombine, y.bounceCombine);
}

void FieldTraits<PhysicMaterial>::Load(PhysicMaterial& out, const Json& v, LoadContext& ctx) {
  if (!v.is_object()) ctx.Fail("a physics material {\"friction\", \"bounciness\", ...}");
  // Starts from the defaults, so keys left out get default values rather than whatever the target
  // held before.
  PhysicMaterial m;
  for (auto it = v.begin(); it != v.end(); ++it) {
    LoadContext::Scope s(ctx, it.key());
    if (it.key() == "friction")
      FieldTraits<float>::Load(m.friction, it.value(), ctx);
    else if (it.key() == "bounciness")
      FieldTraits<float>::Load(m.bounciness, it.value(), ctx);
    else if (it.key() == "frictionCombine")
      FieldTraits<PhysicMaterialCombine>::Load(m.frictionCombine, it.value(), ctx);
    else if (it.key() == "bounceCombine")
      FieldTraits<PhysicMaterialCombine>::Load(m.bounceCombine, it.value(), ctx);
    else
      ctx.Fail("friction, bounciness, frictionCombine or bounceCombine");
  }
  // Written only once all keys have been read, so the target is not filled piece by piece.
  out = m;
}

void FieldTraits<PhysicMaterial>::Dump(const PhysicMaterial& m, Json& out) {
  // The combine modes are written as their numbers, so renumbering the enum would change the
  // meaning of saved content.
  out = Json{{"friction", m.friction},
             {"bounciness", m.bounciness},
             {"frictionCombine", int(m.frictionCombine)},
             {"bounceCombine", int(m.bounceCombine)}};
}

}  // namespace fl
