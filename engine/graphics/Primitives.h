#pragma once
// The shared meshes of the built-in shapes (see PrimitiveType.h), built on first use. The round
// ones (sphere, capsule, cylinder, cone) also come with fewer sides, for when they are drawn so
// small that the full mesh's sides could not be told apart anyway: detail 0 is the full mesh,
// 20 sides round, and each further level has fewer. The box and the plane have one level.
#include <memory>

#include "engine/graphics/Mesh.h"
#include "engine/graphics/PrimitiveType.h"

namespace fl {

constexpr int kPrimitiveDetails = 4;

// Null for PrimitiveType::None. `detail` runs from 0 to kPrimitiveDetails - 1.
const std::shared_ptr<const Mesh>& PrimitiveMesh(PrimitiveType type, int detail = 0);

// The coarsest detail whose outline keeps within `tolerance` of the true round surface when the
// shape's radius (0.5 in its own units) measures `radius`, both in the same units (pixels on
// the screen). Where even the full mesh strays further, the full mesh.
int PrimitiveDetailFor(PrimitiveType type, float radius, float tolerance);

}  // namespace fl
