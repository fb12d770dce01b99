#pragma once
// How a collider's surface slides and bounces. A value, not a shared asset: content writes it
// inline ({"friction": 0, "frictionCombine": 1}) and code assigns it, e.g. a body that got up
// takes its `noFriction` material back. A collider without one uses the defaults below.
#include <optional>

#include "engine/core/FieldTraits.h"

namespace fl {

// When two touching surfaces combine differently, the later one in this list wins.
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicMaterial {
  float friction = 0.6f;
  float bounciness = 0;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
  bool operator==(const PhysicMaterial&) const = default;

  // The friction and bounciness of a contact between surfaces a and b (null: the defaults).
  static float Friction(const PhysicMaterial* a, const PhysicMaterial* b);
  static float Bounciness(const PhysicMaterial* a, const PhysicMaterial* b);
};

template <>
struct FieldTraits<PhysicMaterial> {
  static void Load(PhysicMaterial& out, const Json& v, LoadContext& ctx);
  static void Dump(const PhysicMaterial& m, Json& out);
};

// null in content, or reset() in code: no material of its own.
template <>
struct FieldTraits<std::optional<PhysicMaterial>> {
  static void Load(std::optional<PhysicMaterial>& out, const Json& v, LoadContext& ctx) {
    if (detail::IsNull(v)) {
      out.reset();
      return;
    }
    PhysicMaterial m;
    FieldTraits<PhysicMaterial>::Load(m, v, ctx);
    out = m;
  }
  static void Dump(const std::optional<PhysicMaterial>& m, Json& out) {
    if (m)
      FieldTraits<PhysicMaterial>::Dump(*m, out);
    else
      detail::SetNull(out);
  }
};

}  // namespace fl
