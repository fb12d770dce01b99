#pragma once
// The shared meshes of the built-in shapes (see PrimitiveType.h), built on first use.
#include <memory>

#include "engine/graphics/Mesh.h"
#include "engine/graphics/PrimitiveType.h"

namespace fl {

// Null for PrimitiveType::None.
const std::shared_ptr<const Mesh>& PrimitiveMesh(PrimitiveType type);

}  // namespace fl
